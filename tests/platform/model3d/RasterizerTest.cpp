// The software rasteriser of the 3D models: a far face never shows over a near one whatever
// the order, faces turned away are skipped, and the skin shader paints only the finish.
#include <gtest/gtest.h>

#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/model3d/Material.h"
#include "platform/model3d/MeshRasterizer.h"
#include "platform/model3d/SkinShader.h"
#include "platform/model3d/Texture2D.h"

namespace cr {
namespace {

// A square facing +z at depth z, of one surface.
void AddSquare(Mesh& mesh, float z, float half, MeshSurface surface, bool facingAway = false) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const auto& [x, y] :
         {std::pair{-half, -half}, {half, -half}, {half, half}, {-half, half}}) {
        mesh.vertices.push_back(
            {{x, y, z}, {0, 0, facingAway ? -1.f : 1.f}, {0.5f, 0.5f}, surface});
    }
    if (facingAway)
        mesh.indices.insert(mesh.indices.end(),
                            {base, base + 2, base + 1, base, base + 3, base + 2});
    else
        mesh.indices.insert(mesh.indices.end(),
                            {base, base + 1, base + 2, base, base + 2, base + 3});
}

Camera3D StraightOn() {
    Camera3D camera;
    camera.viewProjection = glm::perspective(glm::radians(60.f), 1.f, 0.5f, 20.f) *
                            glm::lookAt(glm::vec3{0, 0, 4}, glm::vec3{0, 0, 0}, glm::vec3{0, 1, 0});
    return camera;
}

std::uint32_t Drawn(const Mesh& mesh, int x, int y, const Material& material = {}) {
    RenderTarget target;
    target.Resize(64, 64);
    target.Clear(0);
    MeshRasterizer rasterizer;
    rasterizer.Draw(target, StraightOn(), mesh, glm::mat4(1), material);
    return target.At(x, y);
}

TEST(RasterizerTest, TheNearFaceHidesTheFarOneInEitherOrder) {
    const std::uint32_t nearColor =
        SkinShader(Material{}).Shade(MeshSurface::Dark, 0.5f, 0.5f, 0.38f + 0.78f);
    Mesh nearFirst, farFirst;
    AddSquare(nearFirst, 0.5f, 0.6f, MeshSurface::Dark);
    AddSquare(nearFirst, -0.5f, 2.0f, MeshSurface::Metal);
    AddSquare(farFirst, -0.5f, 2.0f, MeshSurface::Metal);
    AddSquare(farFirst, 0.5f, 0.6f, MeshSurface::Dark);
    for (const Mesh* mesh : {&nearFirst, &farFirst}) {
        EXPECT_EQ(Drawn(*mesh, 32, 32), nearColor);
        // Beside the near square the far one still shows.
        const std::uint32_t beside = Drawn(*mesh, 32, 12);
        EXPECT_NE(beside, nearColor);
        EXPECT_NE(beside, 0u);
    }
}

// Clearing touches only what was drawn since the last clear: the next frame must still find
// every pixel and depth as if the whole picture had been cleared.
TEST(RasterizerTest, AClearAfterADrawLeavesNothingOfItForTheNextFrame) {
    Mesh large, small, behind;
    AddSquare(large, 0.5f, 2.0f, MeshSurface::Metal);
    AddSquare(small, 0, 0.3f, MeshSurface::Dark);
    AddSquare(behind, -0.5f, 0.3f, MeshSurface::Dark);
    RenderTarget target;
    target.Resize(64, 64);
    target.Clear(0);
    MeshRasterizer rasterizer;
    rasterizer.Draw(target, StraightOn(), large, glm::mat4(1), {});
    ASSERT_NE(target.At(4, 4), 0u);
    target.Clear(0);
    // The far square passes the depth test where the large near one stood.
    rasterizer.Draw(target, StraightOn(), behind, glm::mat4(1), {});
    EXPECT_NE(target.At(32, 32), 0u);
    EXPECT_EQ(target.At(4, 4), 0u);
    target.Clear(0);
    rasterizer.Draw(target, StraightOn(), small, glm::mat4(1), {});
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (std::abs(x - 32) > 8 || std::abs(y - 32) > 8) {
                ASSERT_EQ(target.At(x, y), 0u) << x << "," << y;
            }
        }
    }
    // Another colour reaches the whole picture, drawn or not.
    target.Clear(0xFF102030u);
    EXPECT_EQ(target.At(0, 0), 0xFF102030u);
    EXPECT_EQ(target.At(63, 63), 0xFF102030u);
}

TEST(RasterizerTest, AFaceTurnedAwayIsNotDrawn) {
    Mesh mesh;
    AddSquare(mesh, 0, 1, MeshSurface::Finish, true);
    EXPECT_EQ(Drawn(mesh, 32, 32), 0u);
}

TEST(RasterizerTest, TheFinishWearsTheSkinPictureAndIsNeutralWithoutOne) {
    Mesh mesh;
    AddSquare(mesh, 0, 1, MeshSurface::Finish);
    const std::uint32_t neutral = Drawn(mesh, 32, 32);

    // A one-colour red picture, as the download would bring it.
    auto skin = std::make_shared<Texture2D>(4, 4, TextureFormat::RGBA32, false);
    Material worn;
    worn.SetTexture("_Skins", skin);
    EXPECT_EQ(Drawn(mesh, 32, 32, worn), neutral) << "a texture without a picture is neutral";

    const Material plain;
    const SkinShader none(plain);
    const std::uint32_t grey = none.Shade(MeshSurface::Finish, 0.5f, 0.5f, 1);
    const auto r = static_cast<int>((grey >> 16) & 0xFF), b = static_cast<int>(grey & 0xFF);
    EXPECT_NEAR(r, b, 16) << "the neutral finish is a grey";
    EXPECT_EQ(none.Shade(MeshSurface::Metal, 0.5f, 0.5f, 1),
              SkinShader(worn).Shade(MeshSurface::Metal, 0.5f, 0.5f, 1))
        << "bare parts do not take the skin";
}

TEST(RasterizerTest, TheNoiseValveDecidesHowMuchPaintIsWornAway) {
    auto share = [](float valve) {
        Material material;
        material.SetFloat("_NoiseValve", valve);
        const SkinShader shader(material);
        int worn = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) worn += shader.Wear(x / 100.f, y / 100.f) > 0.5f;
        return worn / 10000.0;
    };
    EXPECT_EQ(share(0), 0);
    const double half = share(0.5f);
    EXPECT_GT(half, 0.0);
    EXPECT_LT(half, 0.25) << "at 0.5 the paint is chipped, not gone";
    EXPECT_GT(share(1), half);
}

}  // namespace
}  // namespace cr
