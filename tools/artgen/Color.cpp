/*
 * Converts hue, saturation and value, or packed 0xRRGGBB numbers, into colours with components
 * from 0 to 1, and weighs a colour's channels into one brightness.
 */
#include "Color.h"

#include <cmath>

#include "Geometry.h"

namespace artgen {

Color hsv(float hueDegrees, float saturation, float value, float alpha) {
    float h = std::fmod(hueDegrees, 360.0f);
    // The remainder keeps its sign, so -30 becomes 330 here.
    if (h < 0) h += 360.0f;
    const float s = clamp01(saturation);
    const float v = clamp01(value);
    const float c = v * s;
    // The second strongest channel rises and falls within each pair of sectors. Hue 90 gives h /
    // 60 = 1.5 and x = c / 2, so sector 1 has full green and half red.
    const float x = c * (1 - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1));
    const float m = v - c;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h / 60.0f)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    return {r + m, g + m, b + m, alpha};
}

Color hex(std::uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            alpha};
}

float luminance(Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

}  // namespace artgen
