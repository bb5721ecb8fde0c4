#include "platform/model3d/MeshRasterizer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/model3d/SkinShader.h"

namespace cr {
namespace {

constexpr float kAmbient = 0.38f;
constexpr float kDiffuse = 0.78f;
constexpr float kNearW = 1e-3f;
constexpr int kNarrowFromWidth = 12;

float Edge(float ax, float ay, float bx, float by, float px, float py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Narrows [first, last] (pixel steps along a row) to where a weight that starts at `at` and
// moves by `step` a pixel (`perStep` = 1 / step) is not negative, with pixels to spare each side
// for rounding: the pixels themselves are still tested. A long thin triangle then no longer
// costs its whole box.
inline void KeepWhereNotNegative(float at, float step, float perStep, int& first, int& last) {
    if (step == 0) {
        if (at < 0) last = first - 1;
        return;
    }
    // Truncation is off by at most one from floor or ceil: the margin of two covers it.
    const float limit = std::clamp(-at * perStep, -4.f, static_cast<float>(last) + 4);
    if (step > 0)
        first = std::max(first, static_cast<int>(limit) - 2);
    else
        last = std::min(last, static_cast<int>(limit) + 2);
}

}  // namespace

void RenderTarget::Resize(int w, int h) {
    width = std::max(0, w);
    height = std::max(0, h);
    color.assign(static_cast<std::size_t>(width) * height, 0);
    depth.assign(color.size(), 1.f);
    background_ = 0;
    drawn = {};
}

void RenderTarget::Clear(std::uint32_t argb) {
    if (argb != background_) {
        std::fill(color.begin(), color.end(), argb);
        std::fill(depth.begin(), depth.end(), 1.f);
        background_ = argb;
    } else if (!drawn.empty()) {
        const auto span = static_cast<std::ptrdiff_t>(drawn.x1 - drawn.x0 + 1);
        for (int y = drawn.y0; y <= drawn.y1; ++y) {
            const auto row = static_cast<std::ptrdiff_t>(y) * width + drawn.x0;
            std::fill_n(color.begin() + row, span, argb);
            std::fill_n(depth.begin() + row, span, 1.f);
        }
    }
    drawn = {};
}

Camera3D InspectionCamera(int width, int height) {
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
    // A little above and in front, looking down at the centre.
    const glm::vec3 eye{0, 0.7f, 4.2f};
    const glm::mat4 view = glm::lookAt(eye, glm::vec3{0, 0, 0}, glm::vec3{0, 1, 0});
    // The half-length (1) and a margin fill the width, at any turn about the vertical.
    const float tanHalfX = 1.15f / glm::length(eye);
    const float fovY = 2 * std::atan(tanHalfX / aspect);
    Camera3D camera;
    camera.viewProjection = glm::perspective(fovY, aspect, 0.5f, 20.f) * view;
    camera.toLight = glm::normalize(glm::vec3{-0.35f, 0.8f, 0.6f});
    return camera;
}

void MeshRasterizer::Draw(RenderTarget& target, const Camera3D& camera, const Mesh& mesh,
                          const glm::mat4& model, const Material& material) {
    drawn_ = 0;
    if (target.width == 0 || target.height == 0) return;
    const SkinShader shader(material);
    const glm::mat4 clipFromModel = camera.viewProjection * model;
    // The light turned back into the model's frame once, in place of every normal turned into
    // the world's (the same angle for a turn, or a turn and an even scale).
    const glm::vec3 toLightInModel =
        glm::normalize(glm::transpose(glm::mat3(model)) * camera.toLight);
    const auto w = static_cast<float>(target.width), h = static_cast<float>(target.height);

    projected_.resize(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Mesh::Vertex& v = mesh.vertices[i];
        const glm::vec4 clip = clipFromModel * glm::vec4(v.position, 1);
        Projected& p = projected_[i];
        p.invW = clip.w > kNearW ? 1 / clip.w : 0;
        p.x = (clip.x * p.invW * 0.5f + 0.5f) * w;
        p.y = (0.5f - clip.y * p.invW * 0.5f) * h;
        p.z = clip.z * p.invW * 0.5f + 0.5f;
        const float lambert = std::max(0.f, glm::dot(v.normal, toLightInModel) *
                                                glm::inversesqrt(glm::dot(v.normal, v.normal)));
        p.light = kAmbient + kDiffuse * lambert;
    }

    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1],
                            ic = mesh.indices[t + 2];
        const Projected &a = projected_[ia], &b = projected_[ib], &c = projected_[ic];
        if (a.invW == 0 || b.invW == 0 || c.invW == 0) continue;  // behind the camera
        // y grows downward here, so a face toward the viewer has a negative area.
        const float area = Edge(a.x, a.y, b.x, b.y, c.x, c.y);
        if (area >= 0) continue;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 =
            std::min(target.width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 =
            std::min(target.height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        if (x0 > x1 || y0 > y1) continue;
        ++drawn_;
        target.drawn.Add({x0, y0, x1, y1});
        const Mesh::Vertex &va = mesh.vertices[ia], &vb = mesh.vertices[ib],
                           &vc = mesh.vertices[ic];
        const float inv = 1 / area;
        // Per-pixel steps of the three weights along x and y.
        const float dax = -(c.y - b.y) * inv, day = (c.x - b.x) * inv;
        const float dbx = -(a.y - c.y) * inv, dby = (a.x - c.x) * inv;
        const float px0 = static_cast<float>(x0) + 0.5f, py0 = static_cast<float>(y0) + 0.5f;
        // Narrowing each row pays only across a wide box; a small one is cheaper to scan.
        const bool narrowRows = x1 - x0 >= kNarrowFromWidth;
        const float dcx = -dax - dbx;
        const float perDax = dax != 0 ? 1 / dax : 0, perDbx = dbx != 0 ? 1 / dbx : 0,
                    perDcx = dcx != 0 ? 1 / dcx : 0;
        float rowA = Edge(b.x, b.y, c.x, c.y, px0, py0) * inv;
        float rowB = Edge(c.x, c.y, a.x, a.y, px0, py0) * inv;
        for (int y = y0; y <= y1; ++y, rowA += day, rowB += dby) {
            int first = 0, last = x1 - x0;
            if (narrowRows) {
                KeepWhereNotNegative(rowA, dax, perDax, first, last);
                KeepWhereNotNegative(rowB, dbx, perDbx, first, last);
                KeepWhereNotNegative(1 - rowA - rowB, dcx, perDcx, first, last);
                if (first > last) continue;
            }
            const auto skip = static_cast<float>(first);
            float wa = rowA + dax * skip, wb = rowB + dbx * skip;
            std::size_t at = static_cast<std::size_t>(y) * target.width + x0 + first;
            bool entered = false;
            for (int x = x0 + first; x <= x0 + last; ++x, wa += dax, wb += dbx, ++at) {
                const float wc = 1 - wa - wb;
                if (wa < 0 || wb < 0 || wc < 0) {
                    if (entered) break;  // a triangle covers one run of each row
                    continue;
                }
                entered = true;
                const float z = wa * a.z + wb * b.z + wc * c.z;
                if (z >= target.depth[at] || z < 0) continue;
                target.depth[at] = z;
                // Perspective-correct picture coordinates.
                const float qa = wa * a.invW, qb = wb * b.invW, qc = wc * c.invW;
                const float q = 1 / (qa + qb + qc);
                const float u = (qa * va.uv.x + qb * vb.uv.x + qc * vc.uv.x) * q;
                const float v = (qa * va.uv.y + qb * vb.uv.y + qc * vc.uv.y) * q;
                const float light = wa * a.light + wb * b.light + wc * c.light;
                target.color[at] = shader.Shade(va.surface, u, v, light);
            }
        }
    }
}

}  // namespace cr
