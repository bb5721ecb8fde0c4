/*
 * Defines the colour value the painters pass around, with small helpers that return a changed copy
 * and leave their input alone.
 */
#pragma once

#include <algorithm>
#include <cstdint>

namespace artgen {

// Straight (not premultiplied) colour, components 0..1.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;
};

Color hsv(float hueDegrees, float saturation, float value, float alpha = 1);
Color hex(std::uint32_t rgb, float alpha = 1);
// Alpha is mixed like the other channels, and t is not clamped: values outside 0 to 1 go past the
// two colours.
inline Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
// Brightness times factor, alpha kept.
inline Color scaled(Color c, float factor) {
    auto channel = [factor](float v) { return std::clamp(v * factor, 0.0f, 1.0f); };
    return {channel(c.r), channel(c.g), channel(c.b), c.a};
}
inline Color withAlpha(Color c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}
float luminance(Color c);

}  // namespace artgen
