/*
 * Supplies outlines and two painting helpers for the flat pictures. arc, star and shield return
 * plain point lists that a caller can turn into a polygon. paintRaised and shadowUnder sample a
 * finished shape on the canvas and then colour it or cast its shadow.
 */
#include "IconKit.h"

namespace artgen::icon {
namespace {

// Points up and slightly left, with a length of about 1, so the dot product with an edge normal
// stays within about -1 to 1.
const Vec2 kToLight{-0.37f, -0.93f};

}  // namespace

std::vector<Vec2> arc(Vec2 centre, float radius, float from, float to, int steps) {
    std::vector<Vec2> points;
    // Both ends are included, giving steps + 1 points; steps must be at least 1 because it is the
    // divisor.
    for (int i = 0; i <= steps; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        points.push_back(centre + Vec2{std::cos(a), std::sin(a)} * radius);
    }
    return points;
}

std::vector<Vec2> star(Vec2 centre, float outer, float inner, int points) {
    std::vector<Vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        const float a = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(points);
        // Outer and inner corners alternate, so five points give ten corners.
        out.push_back(centre + Vec2{std::cos(a), std::sin(a)} * (i % 2 == 0 ? outer : inner));
    }
    return out;
}

std::vector<Vec2> shield(Vec2 centre, float halfWidth, float height) {
    const float top = centre.y - height * 0.5f;
    const float w = halfWidth;
    return {{centre.x - w, top},
            {centre.x + w, top},
            {centre.x + w, top + height * 0.42f},
            {centre.x + w * 0.7f, top + height * 0.72f},
            {centre.x, top + height},
            {centre.x - w * 0.7f, top + height * 0.72f},
            {centre.x - w, top + height * 0.42f}};
}

void paintRaised(Canvas& canvas, const Shape& shape, Color top, Color bottom, float bevel) {
    const Field field = canvas.sample(shape, 2);
    const Box& b = shape.bounds();
    const float y0 = b.y0 * canvas.scale() + canvas.offset().y;
    // At least one pixel, so a flat shape can't cause a division by zero in the gradient.
    const float h = std::max(1.0f, b.height() * canvas.scale());
    canvas.paint(field, [&](const Fragment& f) {
        const Color c = mix(top, bottom, clamp01((f.pixel.y - y0) / h));
        // Full at the edge and gone 3 pixels inside. A negative bevel swaps the lit and dark
        // sides, which makes the shape look sunken.
        const float rim = 1 - smoothstep(0.0f, 3.0f, -f.d);
        return scaled(c, 1 + bevel * rim * dot(f.n, kToLight));
    });
}

void shadowUnder(Canvas& canvas, const Shape& shape, float offsetPx, float blurPx, float alpha) {
    canvas.dropShadow(canvas.sample(shape, blurPx), {0, offsetPx}, blurPx, hex(0x05060A, alpha));
}

}  // namespace artgen::icon
