// The 3D weapon models: each part a closed solid whose faces point outward, which is what the
// game's renderer relies on to skip the faces turned away; and the file the game reads.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

#include "WeaponMesh.h"
#include "platform/model3d/Mesh.h"

namespace artgen {
namespace {

using Point = std::tuple<long, long, long>;

// Rounds a position to a grid of 1/10000 unit, so corners that different faces store as separate
// vertices compare equal: x = 0.12344 and 0.12341 both become 1234. Texture coordinates are left
// out on purpose, since a seam in the texture is not a hole in the solid.
Point Key(const MeshVertex& v) {
    auto q = [](float f) { return std::lround(f * 1e4f); };
    return {q(v.x), q(v.y), q(v.z)};
}

// Every edge of a closed, consistently wound surface is walked once each way.
int UnpairedEdges(const MeshPart& part) {
    // Each triangle side adds 1 to its own direction and takes 1 from the reverse, so two
    // neighbours wound alike cancel to 0. A hole leaves 1 and -1, a flipped neighbour 2 and -2.
    // Both directions are keys, so one bad edge counts twice and a lone triangle gives 6.
    std::map<std::pair<Point, Point>, int> edges;
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            const Point a = Key(part.vertices[part.indices[i + k]]);
            const Point b = Key(part.vertices[part.indices[i + (k + 1) % 3]]);
            if (a == b) continue;
            ++edges[{a, b}];
            --edges[{b, a}];
        }
    }
    int unpaired = 0;
    for (const auto& [edge, count] : edges) unpaired += count != 0;
    return unpaired;
}

// Positive when the faces point outward.
double SignedVolume(const MeshPart& part) {
    // Sums the signed tetrahedra between the origin and each triangle; (1,0,0), (0,1,0), (0,0,1)
    // gives 1/6. The total is independent of where the origin lies only for a closed surface, so
    // the sign means something only when UnpairedEdges is 0.
    double volume = 0;
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const MeshVertex& a = part.vertices[part.indices[i]];
        const MeshVertex& b = part.vertices[part.indices[i + 1]];
        const MeshVertex& c = part.vertices[part.indices[i + 2]];
        const float sixfold = a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) +
                              a.z * (b.x * c.y - b.y * c.x);
        volume += static_cast<double>(sixfold) / 6;
    }
    return volume;
}

TEST(WeaponMeshTest, EveryPartOfEveryModelIsAClosedSolidFacingOutward) {
    for (int gun = 0; gun <= kWeaponModelCount; ++gun) {
        const std::vector<MeshPart> parts = extrudeWeapon(weaponModel(gun));
        ASSERT_FALSE(parts.empty()) << "gun " << gun;
        // Shared by the parts of one gun: the whole weapon must span -1 to 1, not each part.
        float left = 1e9f, right = -1e9f;
        for (const MeshPart& part : parts) {
            EXPECT_EQ(UnpairedEdges(part), 0)
                << "gun " << gun << " " << materialName(part.material);
            EXPECT_GT(SignedVolume(part), 0) << "gun " << gun << " " << materialName(part.material);
            for (const MeshVertex& v : part.vertices) {
                left = std::min(left, v.x);
                right = std::max(right, v.x);
                EXPECT_TRUE(v.u >= -0.01f && v.u <= 1.01f && v.v >= -0.01f && v.v <= 1.01f);
            }
        }
        EXPECT_NEAR(left, -1, 0.02) << "gun " << gun << ": two units long, centred";
        EXPECT_NEAR(right, 1, 0.02) << "gun " << gun;
    }
}

TEST(WeaponMeshTest, TheGameReadsTheModelFileBackWithItsSurfaces) {
    const std::vector<MeshPart> parts = extrudeWeapon(weaponModel(11));
    const auto file = std::filesystem::temp_directory_path() / "caseroll_gun_11_test.obj";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the loader opens the file.
    std::ofstream(file, std::ios::binary) << meshObjText(parts);
    cr::Mesh mesh;
    ASSERT_EQ(cr::LoadObjMesh(file, mesh), "");
    std::filesystem::remove(file);

    size_t triangles = 0;
    std::map<cr::MeshSurface, int> surfaces;
    for (const MeshPart& part : parts) triangles += part.indices.size() / 3;
    EXPECT_EQ(mesh.indices.size() / 3, triangles);
    for (const cr::Mesh::Vertex& v : mesh.vertices) ++surfaces[v.surface];
    EXPECT_TRUE(surfaces.count(cr::MeshSurface::Finish));
    EXPECT_TRUE(surfaces.count(cr::MeshSurface::Metal));
    cr::Mesh damaged;
    // Wrong in two ways: the vertex has two coordinates, and the face names vertices 9 and 3 where
    // only one exists.
    std::ofstream(file, std::ios::binary) << "v 1 2\nf 1 9 3\n";
    EXPECT_NE(cr::LoadObjMesh(file, damaged), "") << "a damaged file is refused";
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace artgen
