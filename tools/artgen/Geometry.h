/*
 * Header-only 2D maths for the painters: vector arithmetic, easing between values and a box that
 * grows around points. Everything works on plain values, so the functions can be combined freely.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace artgen {

struct Vec2 {
    float x = 0;
    float y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}
inline float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
inline float length(Vec2 a) {
    return std::sqrt(dot(a, a));
}
// With y growing downwards, a positive angle in radians turns the vector clockwise on screen.
inline Vec2 rotate(Vec2 a, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}

inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// e0 and e1 must differ, because their difference is the divisor. The curve is flat at both ends:
// a quarter of the way gives 0.156, halfway 0.5.
inline float smoothstep(float e0, float e1, float v) {
    const float t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

constexpr float kPi = 3.14159265358979f;

// Axis-aligned box in design units.
struct Box {
    // Starts inside out, so the first add sets all four sides and empty() is true until then.
    // Width and height are negative while it is empty.
    float x0 = 1e9f;
    float y0 = 1e9f;
    float x1 = -1e9f;
    float y1 = -1e9f;

    void add(Vec2 p, float pad = 0) {
        x0 = std::min(x0, p.x - pad);
        y0 = std::min(y0, p.y - pad);
        x1 = std::max(x1, p.x + pad);
        y1 = std::max(y1, p.y + pad);
    }
    void add(const Box& b) {
        x0 = std::min(x0, b.x0);
        y0 = std::min(y0, b.y0);
        x1 = std::max(x1, b.x1);
        y1 = std::max(y1, b.y1);
    }
    bool empty() const { return x1 < x0 || y1 < y0; }
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
};

}  // namespace artgen
