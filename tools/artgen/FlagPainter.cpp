/*
 * Paints a small flag with rounded corners by working out the colour at each point of one cloth
 * shape. paintFlag chooses the colour function once, then shades its result with a sheen and a
 * darker rim. Any language other than "ru" gets the British flag.
 */
#include "FlagPainter.h"

#include "IconKit.h"

namespace artgen {
namespace {

constexpr float kW = kFlagWidth;
constexpr float kH = kFlagHeight;
constexpr float kCorner = 8;

Color russian(Vec2 p) {
    if (p.y < kH / 3) return hex(0xFFFFFF);
    return p.y < kH * 2 / 3 ? hex(0x0039A6) : hex(0xD52B1E);
}

// The Union flag: saltires under a cross, each white-edged.
Color british(Vec2 p) {
    const Vec2 c{kW / 2, kH / 2};
    // Folds the flag into one quarter, so one diagonal stands for both.
    const Vec2 q{std::fabs(p.x - c.x), std::fabs(p.y - c.y)};
    const Vec2 diagonal = Vec2{kW, kH} * (1 / length(Vec2{kW, kH}));
    const float toSaltire = std::fabs(cross(diagonal, q));
    const float toCross = std::min(q.x, q.y);
    // The order layers the flag: the cross hides the saltires, and each red is tested before its
    // wider white edge. At height 80 the red cross reaches 8 units from its centre line.
    if (toCross < kH * 0.1f) return hex(0xC8102E);
    if (toCross < kH * 0.167f) return hex(0xFFFFFF);
    if (toSaltire < kH * 0.067f) return hex(0xC8102E);
    if (toSaltire < kH * 0.133f) return hex(0xFFFFFF);
    return hex(0x012169);
}

}  // namespace

Image paintFlag(std::string_view language) {
    Canvas canvas(kFlagWidth, kFlagHeight, 3);
    const bool ru = language == "ru";
    const Shape cloth = Shape().rect(1, 1, kW - 1, kH - 1, kCorner);
    canvas.paint(canvas.sample(cloth, 1), [ru](const Fragment& f) {
        const Color c = ru ? russian(f.p) : british(f.p);
        // A faint sheen from the top left so the flag is not a flat sticker.
        const float sheen = 1.06f - 0.12f * (f.p.x / kW * 0.4f + f.p.y / kH * 0.6f);
        return scaled(c, sheen * (1 - 0.2f * (1 - smoothstep(0.0f, 1.5f, -f.d))));
    });
    return canvas.result();
}

}  // namespace artgen
