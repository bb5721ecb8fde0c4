#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/model3d/Mesh.h"

namespace cr {

class Material;

// A rectangle of pixels, first to last inclusive; empty when first > last.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;

    bool empty() const { return x0 > x1 || y0 > y1; }
    void Add(const PixelBox& other) {  // inline: the rasteriser adds every triangle's box
        if (other.empty()) return;
        if (empty()) {
            *this = other;
            return;
        }
        x0 = std::min(x0, other.x0);
        y0 = std::min(y0, other.y0);
        x1 = std::max(x1, other.x1);
        y1 = std::max(y1, other.y1);
    }
};

// Colours (0xAARRGGBB) and depths of a software-drawn picture.
struct RenderTarget {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> color;
    std::vector<float> depth;
    // What has been drawn since the last clear: everything outside it is the background.
    PixelBox drawn;

    void Resize(int w, int h);
    // Clearing to the colour of the last clear touches only what was drawn since.
    void Clear(std::uint32_t argb);
    std::uint32_t At(int x, int y) const { return color[static_cast<std::size_t>(y) * width + x]; }

private:
    std::uint32_t background_ = 0;
};

struct Camera3D {
    glm::mat4 viewProjection{1};
    glm::vec3 toLight{0, 0, 1};  // unit, world space
};

// The inspection's camera for a target of that size: a little above the model, looking at its
// centre, far enough that a model two units long fits the width at any turn.
Camera3D InspectionCamera(int width, int height);

// Draws triangles in software with a depth buffer, so a far face never shows over a near one
// whatever the order of the triangles; faces turned away are skipped.
class MeshRasterizer {
public:
    // The skin shader: base colour of the part × the "_Skins" picture on the finish, simple
    // light, and bare metal showing through where a noise falls under "_NoiseValve".
    void Draw(RenderTarget& target, const Camera3D& camera, const Mesh& mesh,
              const glm::mat4& model, const Material& material);

    long trianglesDrawn() const { return drawn_; }

private:
    struct Projected {
        float x, y, z;  // pixels, depth 0..1
        float invW;
        float light;
    };
    std::vector<Projected> projected_;
    long drawn_ = 0;
};

}  // namespace cr
