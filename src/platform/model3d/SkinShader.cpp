#include "platform/model3d/SkinShader.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/model3d/Material.h"
#include "platform/model3d/Texture2D.h"

namespace cr {
namespace {

struct Rgb {
    float r, g, b;
};

constexpr Rgb FromHex(std::uint32_t hex) {
    return {((hex >> 16) & 0xFF) / 255.f, ((hex >> 8) & 0xFF) / 255.f, (hex & 0xFF) / 255.f};
}

// Base colours by surface: the finish and accent take the skin, the rest is bare.
constexpr std::array<Rgb, 5> kBase{FromHex(0xFFFFFF), FromHex(0x8C8C8C), FromHex(0x3B404C),
                                   FromHex(0x8A9099), FromHex(0x4A4F5B)};
constexpr Rgb kNeutralFinish = FromHex(0xA9AEB8);
constexpr Rgb kBareMetal = FromHex(0xB4B9C2);

constexpr int kNoiseSize = 256;
constexpr int kNoiseCells = 16;  // lattice cells across the noise, which tiles

// Smooth value noise on a tiling lattice, made once.
const std::array<float, kNoiseSize * kNoiseSize>& WearNoise() {
    static const auto noise = [] {
        std::array<float, kNoiseCells * kNoiseCells> lattice{};
        std::uint32_t state = 0x9E3779B9u;
        for (float& v : lattice) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            v = static_cast<float>(state & 0xFFFF) / 65535.f;
        }
        std::array<float, kNoiseSize * kNoiseSize> out{};
        constexpr float kStep = static_cast<float>(kNoiseCells) / kNoiseSize;
        for (int y = 0; y < kNoiseSize; ++y) {
            for (int x = 0; x < kNoiseSize; ++x) {
                const float fx = x * kStep, fy = y * kStep;
                const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
                float tx = fx - x0, ty = fy - y0;
                tx = tx * tx * (3 - 2 * tx);
                ty = ty * ty * (3 - 2 * ty);
                auto at = [&](int i, int j) {
                    return lattice[(j % kNoiseCells) * kNoiseCells + i % kNoiseCells];
                };
                const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
                const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
                out[y * kNoiseSize + x] = top + (bottom - top) * ty;
            }
        }
        return out;
    }();
    return noise;
}

std::uint8_t Channel(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

// Wrap outside the first repeat (and 0 for what is not a number), kept out of the inner loop.
[[gnu::noinline]] int WrapOutside(float scaled, int size) {
    if (!(std::fabs(scaled) < 1e9f)) return 0;
    int i = static_cast<int>(std::floor(scaled)) % size;
    return i < 0 ? i + size : i;
}

// The texel of t on a picture that repeats every `size`. Every pixel asks this several times:
// no division while t stays within 0..1, as it mostly does.
inline int Wrap(float t, int size) {
    const float scaled = t * static_cast<float>(size);
    // Truncation is floor here, as it is not negative.
    if (scaled >= 0 && scaled < static_cast<float>(size)) return static_cast<int>(scaled);
    return WrapOutside(scaled, size);
}

// Wrap for the noise, which tiles three times across the model: its side is a power of two,
// so the repeat is a mask.
inline int WrapNoise(float t) {
    static_assert((kNoiseSize & (kNoiseSize - 1)) == 0);
    const float scaled = t * static_cast<float>(kNoiseSize);
    if (!(std::fabs(scaled) < 1e9f)) return 0;
    int i = static_cast<int>(scaled);
    if (scaled < static_cast<float>(i)) --i;  // floor
    return i & (kNoiseSize - 1);
}

// A byte of a picture as 0..1, read from a table in place of a division for each channel.
constexpr std::array<float, 256> kUnit = [] {
    std::array<float, 256> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(i) / 255.f;
    return out;
}();

}  // namespace

SkinShader::SkinShader(const Material& material)
    : noiseValve_(std::clamp(material.GetFloat("_NoiseValve"), 0.f, 1.f)) {
    // The texture outlives the draw: the material holds it.
    if (auto skin = material.GetTexture("_Skins"); skin && skin->hasPicture()) {
        skin_ = skin->Pixels().data();
        skinWidth_ = skin->width();
        skinHeight_ = skin->height();
    }
}

float SkinShader::Wear(float u, float v) const {
    if (noiseValve_ <= 0) return 0;
    const float n = WearNoise()[WrapNoise(v * 3) * kNoiseSize + WrapNoise(u * 3)];
    // At a valve of 1 about a third of the paint is gone; the edge of a chip is soft.
    const float threshold = noiseValve_ * 0.42f;
    return std::clamp((threshold - n) / 0.04f + 0.5f, 0.f, 1.f);
}

std::uint32_t SkinShader::Shade(MeshSurface surface, float u, float v, float light) const {
    Rgb c = kBase[static_cast<std::size_t>(surface)];
    const bool painted = surface == MeshSurface::Finish || surface == MeshSurface::Accent;
    if (painted) {
        if (skin_) {
            const std::uint8_t* p =
                skin_ + (static_cast<std::size_t>(Wrap(v, skinHeight_)) * skinWidth_ +
                         static_cast<std::size_t>(Wrap(u, skinWidth_))) *
                            4;
            c = {c.r * kUnit[p[0]], c.g * kUnit[p[1]], c.b * kUnit[p[2]]};
        } else {
            c = {c.r * kNeutralFinish.r, c.g * kNeutralFinish.g, c.b * kNeutralFinish.b};
        }
        if (const float worn = Wear(u, v); worn > 0)
            c = {c.r + (kBareMetal.r - c.r) * worn, c.g + (kBareMetal.g - c.g) * worn,
                 c.b + (kBareMetal.b - c.b) * worn};
    }
    return 0xFF000000u | (std::uint32_t{Channel(c.r * light)} << 16) |
           (std::uint32_t{Channel(c.g * light)} << 8) | Channel(c.b * light);
}

}  // namespace cr
