/*
 * Turns the flat parts of a weapon into closed solids and writes them as OBJ text. Each part's
 * signed distance, negative inside, is sampled on a grid, and each cell contributes a piece of the
 * front face plus walls where the outline passes through. Once the cells are done, the front's
 * normals are smoothed and the face is copied to the back. All parts share one frame and cell
 * size, so they stay aligned with each other and with the picture.
 */
#include "WeaponMesh.h"

#include <array>
#include <cstdio>
#include <map>

namespace artgen {
namespace {

constexpr int kColumns = 150;  // grid cells across the weapon's length

// Half the thickness of a part, as a share of the weapon's height.
float halfThickness(Material material) {
    // Each material has its own thickness, so the flat faces of overlapping parts in different
    // materials do not fall into one plane.
    switch (material) {
        case Material::Finish:
            return 0.085f;
        case Material::Accent:
            return 0.075f;
        case Material::Grip:
            return 0.08f;
        case Material::Dark:
            return 0.065f;
        case Material::Metal:
            return 0.05f;
    }
    return 0.07f;
}

// Maps design coordinates, y down, to the model and to the picture. With a width of 400 the scale
// is 0.005, so a point 100 right of the centre gets model x 0.5 and u 0.75, and one 100 above it
// gets y 0.5 and v 0.25.
struct Frame {
    Vec2 center;
    float scale = 1;   // design units -> model units
    float height = 1;  // the weapon's height in design units
    // Model space, y up.
    Vec2 toModel(Vec2 p) const { return {(p.x - center.x) * scale, (center.y - p.y) * scale}; }
    // The picture covers a square as wide as the weapon, centred on it.
    Vec2 toUv(Vec2 p) const {
        const Vec2 m = toModel(p);
        return {0.5f + m.x * 0.5f, 0.5f - m.y * 0.5f};
    }
};

// Builds one part and serves for a single build call, since its vertices and keys accumulate and
// the result is moved out. It holds the shape by reference, so the shape must outlive it.
class PartBuilder {
public:
    PartBuilder(const Shape& shape, Material material, const Frame& frame, float cell)
        : shape_(shape), frame_(frame), cell_(cell) {
        part_.material = material;
        // For a Finish part on a weapon 100 units high, the face lies at depth 8.5 and the rim at
        // 5.1, with the rise spread over 5 units inward from the outline.
        const float h = halfThickness(material) * frame.height;
        face_ = h;
        edge_ = h * 0.6f;
        bevel_ = frame.height * 0.05f;
    }

    MeshPart build() {
        const Box& b = shape_.bounds();
        // The grid begins one cell before the bounds, and the extra three columns cover that cell,
        // the truncated remainder and a cell beyond the far side. A width of 10 with cell 3 gives
        // 6 columns, from -3 to 15. This ring outside the shape lets the outline close.
        origin_ = {b.x0 - cell_, b.y0 - cell_};
        columns_ = static_cast<int>((b.x1 - b.x0) / cell_) + 3;
        rows_ = static_cast<int>((b.y1 - b.y0) / cell_) + 3;
        values_.resize(static_cast<size_t>(columns_ + 1) * static_cast<size_t>(rows_ + 1));
        // All corners are sampled before any cell is walked, because neighbouring cells read the
        // same values and must agree on where the outline crosses.
        for (int j = 0; j <= rows_; ++j)
            for (int i = 0; i <= columns_; ++i)
                values_[index(i, j)] = shape_.distance(corner(i, j));
        for (int j = 0; j < rows_; ++j)
            for (int i = 0; i < columns_; ++i) cellFaces(i, j);
        finishFaces();
        return std::move(part_);
    }

private:
    size_t index(int i, int j) const {
        // Rows are stored one after another with one more corner than there are columns. The
        // vertex keys build on this number too.
        return static_cast<size_t>(j) * static_cast<size_t>(columns_ + 1) + static_cast<size_t>(i);
    }
    Vec2 corner(int i, int j) const { return origin_ + Vec2{i * cell_, j * cell_}; }

    // A point of the front face: a grid corner (key < 0 never) or an edge crossing.
    struct Point {
        Vec2 p;
        float d;
        // Three keys belong to each grid index n: 3n for the corner, 3n + 1 for the edge towards
        // the next column and 3n + 2 for the edge towards the next row.
        long key;
    };

    // At the outline this equals the depth at which the walls end, so face and wall meet. With the
    // depths 5.1 and 8.5 and a bevel of 5, a point 2.5 inside lies at 6.8.
    float faceDepth(float d) const { return lerp(edge_, face_, smoothstep(0, bevel_, -d)); }

    Vec2 gradient(Vec2 p) const {
        // Differences over a quarter cell to either side give the direction in which the distance
        // grows, which is outward. Where it is flat there is no direction, and a fixed one avoids
        // dividing by zero.
        const float e = cell_ * 0.25f;
        Vec2 g{shape_.distance(p + Vec2{e, 0}) - shape_.distance(p - Vec2{e, 0}),
               shape_.distance(p + Vec2{0, e}) - shape_.distance(p - Vec2{0, e})};
        const float len = length(g);
        return len > 1e-6f ? g * (1 / len) : Vec2{1, 0};
    }

    std::uint32_t faceVertex(const Point& point) {
        // Cells that touch get the same vertex for the same key, which is what lets finishFaces
        // smooth across them. The zero is a placeholder until the real index is set.
        auto [it, fresh] = faceIndex_.try_emplace(point.key, 0u);
        if (!fresh) return it->second;
        it->second = static_cast<std::uint32_t>(front_.size());
        MeshVertex v;
        const Vec2 m = frame_.toModel(point.p);
        const Vec2 uv = frame_.toUv(point.p);
        v.x = m.x;
        v.y = m.y;
        v.z = faceDepth(point.d) * frame_.scale;
        v.u = uv.x;
        v.v = uv.y;
        // The normal starts at zero because finishFaces adds up triangle normals in it.
        v.nx = v.ny = 0;
        v.nz = 0;
        front_.push_back(v);
        return it->second;
    }

    void cellFaces(int i, int j) {
        const std::array<std::array<int, 2>, 4> corners{
            {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}}};
        std::array<float, 4> d;
        for (int k = 0; k < 4; ++k) d[k] = values_[index(corners[k][0], corners[k][1])];
        std::vector<Point> polygon;
        std::vector<size_t> crossings;  // positions in polygon
        for (int k = 0; k < 4; ++k) {
            const auto [ci, cj] = corners[k];
            const auto [ni, nj] = corners[(k + 1) % 4];
            const float a = d[k], b = d[(k + 1) % 4];
            // Inside corners and crossings are gathered in walking order. Two opposite inside
            // corners give one six-sided polygon that joins them, and a distance of exactly zero
            // counts as outside.
            if (a < 0) polygon.push_back({corner(ci, cj), a, static_cast<long>(index(ci, cj)) * 3});
            if ((a < 0) != (b < 0)) {
                // The distances differ in sign, so the divisor is not zero. With a = -1 and b = 3
                // the crossing lies a quarter of the way along.
                const float t = a / (a - b);
                const Vec2 p = corner(ci, cj) + (corner(ni, nj) - corner(ci, cj)) * t;
                // Each grid edge has one crossing, shared by the two cells beside it.
                const size_t lo = std::min(index(ci, cj), index(ni, nj));
                const long key = static_cast<long>(lo) * 3 + (ci != ni ? 1 : 2);
                crossings.push_back(polygon.size());
                polygon.push_back({p, 0, key});
            }
        }
        // Only a cell with no inside corner ends up here, since a single one already brings two
        // crossings with it.
        if (polygon.size() < 3) return;
        std::vector<std::uint32_t> ids;
        for (const Point& p : polygon) ids.push_back(faceVertex(p));
        // The points lie in order on the border of a square, so the polygon is convex and a fan
        // from its first point fills it.
        for (size_t k = 1; k + 1 < ids.size(); ++k) faces_.push_back({ids[0], ids[k], ids[k + 1]});
        // The outline runs between consecutive crossings of the walk.
        for (size_t k = 0; k < polygon.size(); ++k) {
            const size_t next = (k + 1) % polygon.size();
            // An inside corner would stand between two crossings, so adjacent ones enclose an
            // outside stretch. The wrap matters: with only the second corner inside, the wall runs
            // from the last point back to the first.
            const bool bothCross =
                std::find(crossings.begin(), crossings.end(), k) != crossings.end() &&
                std::find(crossings.begin(), crossings.end(), next) != crossings.end();
            if (bothCross) wall(polygon[k].p, polygon[next].p);
        }
    }

    void wall(Vec2 a, Vec2 b) {
        const auto base = static_cast<std::uint32_t>(part_.vertices.size());
        for (const Vec2 p : {a, b}) {
            const Vec2 n = gradient(p);
            const Vec2 m = frame_.toModel(p);
            const Vec2 uv = frame_.toUv(p);
            for (const float z : {edge_, -edge_}) {
                // The order is a front, a back, b front, b back. Walls have their own vertices so
                // that their sideways normals do not mix with those of the faces, and y is negated
                // because the model's y points up.
                MeshVertex v{m.x, m.y, z * frame_.scale, n.x, -n.y, 0, uv.x, uv.y};
                part_.vertices.push_back(v);
            }
        }
        // The cell's polygon runs counter-clockwise in design units, so the solid lies left
        // of a → b and the wall faces right. (The gradient can fail across a part thinner
        // than a cell; the walk cannot.)
        const Vec2 outward{b.y - a.y, a.x - b.x};
        addOriented({base, base + 2, base + 3}, {outward.x, -outward.y, 0});
        addOriented({base, base + 3, base + 1}, {outward.x, -outward.y, 0});
    }

    // Adds the triangle wound counter-clockwise as seen from the side `facing` points to.
    void addOriented(std::array<std::uint32_t, 3> t, std::array<float, 3> facing) {
        const MeshVertex& a = part_.vertices[t[0]];
        const MeshVertex& b = part_.vertices[t[1]];
        const MeshVertex& c = part_.vertices[t[2]];
        const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const float vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        const float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        // A negative product means that the triangle faces away, and swapping two corners turns it
        // round. Callers can therefore pass corners in either order.
        if (nx * facing[0] + ny * facing[1] + nz * facing[2] < 0) std::swap(t[1], t[2]);
        part_.indices.insert(part_.indices.end(), t.begin(), t.end());
    }

    // Smooth normals for the front face, then the front and its mirror behind.
    void finishFaces() {
        for (const auto& f : faces_) {
            MeshVertex& a = front_[f[0]];
            const MeshVertex& b = front_[f[1]];
            const MeshVertex& c = front_[f[2]];
            const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
            const float vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
            // The cross product is left at its raw length, twice the triangle's area, so large
            // triangles weigh more in the shared normals. It is turned towards +z before being
            // added.
            float n[3] = {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
            if (n[2] < 0) n[0] = -n[0], n[1] = -n[1], n[2] = -n[2];
            for (const std::uint32_t id : f) {
                front_[id].nx += n[0];
                front_[id].ny += n[1];
                front_[id].nz += n[2];
            }
        }
        for (MeshVertex& v : front_) {
            const float len = std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz);
            if (len > 0)
                v.nx /= len, v.ny /= len, v.nz /= len;
            else
                v.nz = 1;
        }
        for (const float side : {1.0f, -1.0f}) {
            const auto base = static_cast<std::uint32_t>(part_.vertices.size());
            // Working on a copy keeps the front intact for the second pass, where negating z and
            // nz makes the back. The walls are already stored, so indices are shifted by base.
            for (MeshVertex v : front_) {
                v.z *= side;
                v.nz *= side;
                part_.vertices.push_back(v);
            }
            for (const auto& f : faces_)
                addOriented({base + f[0], base + f[1], base + f[2]}, {0, 0, side});
        }
    }

    const Shape& shape_;
    Frame frame_;
    float cell_;
    float face_ = 0, edge_ = 0, bevel_ = 0;
    Vec2 origin_;
    int columns_ = 0, rows_ = 0;
    std::vector<float> values_;
    std::map<long, std::uint32_t> faceIndex_;
    std::vector<MeshVertex> front_;
    std::vector<std::array<std::uint32_t, 3>> faces_;
    MeshPart part_;
};

}  // namespace

const char* materialName(Material material) {
    switch (material) {
        case Material::Finish:
            return "Finish";
        case Material::Accent:
            return "Accent";
        case Material::Dark:
            return "Dark";
        case Material::Metal:
            return "Metal";
        case Material::Grip:
            return "Grip";
    }
    return "Finish";
}

std::vector<MeshPart> extrudeWeapon(const WeaponModel& model) {
    const Box b = model.bounds();
    Frame frame;
    frame.center = {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
    // The width becomes 2 model units, and the lower limit avoids dividing by zero.
    frame.scale = 2 / std::max(b.width(), 1e-3f);
    frame.height = b.height();
    const float cell = b.width() / kColumns;
    std::vector<MeshPart> parts;
    for (const WeaponPart& part : model.parts()) {
        if (part.shape.empty()) continue;
        MeshPart built = PartBuilder(part.shape, part.material, frame, cell).build();
        // A part so thin that no grid corner falls inside it yields no triangles and is left out.
        if (!built.indices.empty()) parts.push_back(std::move(built));
    }
    return parts;
}

std::string meshObjText(const std::vector<MeshPart>& parts) {
    std::string out = "# Caseroll weapon model\n";
    char line[160];
    // OBJ counts vertices from 1 across the whole text, not per object. After a first part with
    // 100 vertices, the second starts at 101.
    size_t first = 1;
    for (const MeshPart& part : parts) {
        out += "o ";
        out += materialName(part.material);
        out += '\n';
        for (const MeshVertex& v : part.vertices) {
            const auto d = [](float f) { return static_cast<double>(f); };
            // OBJ measures v from the bottom of the picture, hence 1 - v. Position, normal and
            // picture coordinate are written once per vertex, so one number serves for all three
            // in a face line.
            std::snprintf(line, sizeof line, "v %.5f %.5f %.5f\nvn %.4f %.4f %.4f\nvt %.5f %.5f\n",
                          d(v.x), d(v.y), d(v.z), d(v.nx), d(v.ny), d(v.nz), d(v.u), d(1 - v.v));
            out += line;
        }
        for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
            const size_t a = first + part.indices[i], b = first + part.indices[i + 1],
                         c = first + part.indices[i + 2];
            std::snprintf(line, sizeof line, "f %zu/%zu/%zu %zu/%zu/%zu %zu/%zu/%zu\n", a, a, a, b,
                          b, b, c, c, c);
            out += line;
        }
        first += part.vertices.size();
    }
    return out;
}

}  // namespace artgen
