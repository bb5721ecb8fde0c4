#pragma once

#include <cstdint>

#include "platform/model3d/Mesh.h"

namespace cr {

class Material;

// "Our shader": what a pixel of a weapon model looks like. Without a "_Skins" picture the
// finish is a plain neutral grey.
class SkinShader {
public:
    explicit SkinShader(const Material& material);

    // 0xAARRGGBB of a pixel of that surface at uv (0..1, v down), lit by `light` (0..~1.3).
    std::uint32_t Shade(MeshSurface surface, float u, float v, float light) const;

    // How worn the paint is at uv: 0 painted, 1 bare metal.
    float Wear(float u, float v) const;

private:
    const std::uint8_t* skin_ = nullptr;
    int skinWidth_ = 0;
    int skinHeight_ = 0;
    float noiseValve_ = 0;
};

}  // namespace cr
