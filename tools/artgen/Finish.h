#pragma once

#include <cstdint>
#include <string_view>

#include "Color.h"
#include "Geometry.h"

namespace artgen {

enum class Pattern {
    Stripes,
    Camo,
    Hex,
    Waves,
    Fade,
    Dots,
    Marble,
    Digital,
    Tiger,
    Weave,
    Plaid,
    Mosaic,
    Contour,
    Rings,
    Hatch,
    Circuit,
    Prism,
    Patchwork,
    Grain,
    Rays,
    Chevrons,
    Speckle,
    Count
};

// A skin's paint: a pattern with its palette and placement, all derived from the skin's name.
struct Finish {
    Pattern pattern = Pattern::Fade;
    Color base;
    Color second;
    Color dark;
    Color light;
    float scale = 4;
    float angle = 0;
    Vec2 shift;
    std::uint32_t seed = 0;
    float variant = 0;  // 0..1, a free knob each pattern reads its own way
    int rarity = 1;

    // Colour at uv (output pixels divided by the picture height); density > 1 packs the
    // pattern tighter, for slim weapons that show only a band of the picture.
    Color at(Vec2 uv, float density = 1) const;
};

// textureName seeds everything; the two words of the display name after "|" hint the
// colours (first word) and the pattern (second word) when the game's vocabulary knows them.
Finish makeFinish(std::string_view textureName, std::string_view displayName, int rarity);

// q is uv scaled, turned and shifted by the finish; fades and bursts read uv itself.
Color patternColor(const Finish& finish, Vec2 uv, Vec2 q);

}  // namespace artgen
