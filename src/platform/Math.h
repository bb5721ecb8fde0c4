/*
 * Small value types for the geometry and colours of the scene. Layout builds an Affine from
 * Translate and RotateScale and multiplies them from parent to child, while Rect and Vec2 carry
 * the sizes and points that go through them. Nothing here keeps state beyond its own fields, and
 * operations return new values.
 */
#pragma once

#include <cmath>

namespace cr {

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2, Vec2) = default;
    float Dot(Vec2 o) const { return x * o.x + y * o.y; }
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(Vec3, Vec3) = default;
};

// Red, green, blue and alpha on a 0..1 scale.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color, Color) = default;
    // Takes 0xRRGGBB: 0xFFDF00 gives red 1, green 223 / 255 (about 0.875) and blue 0. Bits above
    // the lowest 24 are ignored.
    static Color Hex(unsigned rgb, float alpha = 1) {
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.f,
                static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
                static_cast<float>(rgb & 0xFF) / 255.f, alpha};
    }
    friend Color operator*(Color x, Color y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    // t is not clamped, so values outside 0..1 extrapolate.
    static Color Lerp(Color from, Color to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
    }
};

// Axis-aligned rectangle, y up.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    // Points on the border count as inside, unlike in Overlaps, where rectangles that merely share
    // an edge do not overlap.
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    bool Overlaps(const Rect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

// 2D affine transform: a point p maps to (a*p.x + c*p.y + tx, b*p.x + d*p.y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out the translation, as a direction or an extent has no position.
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The product applies n first and then m, so a parent's transform goes on the left.
    friend Affine operator*(const Affine& m, const Affine& n) {
        return {m.a * n.a + m.c * n.b,          m.b * n.a + m.d * n.b,
                m.a * n.c + m.c * n.d,          m.b * n.c + m.d * n.d,
                m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
    }
    Affine Inverse() const {
        float det = a * d - b * c;
        // A transform flattened by a zero scale cannot be undone; the identity comes back instead,
        // so callers get no sign of failure.
        if (det == 0) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The inverse translation is the old one sent through the inverted matrix and negated:
        // scale 2 with tx 10 gives scale 0.5 with tx -5, so 20 maps back to 5.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    static Affine Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    // Scales along the object's own axes first, then rotates counter-clockwise.
    static Affine RotateScale(float degrees, Vec2 scale) {
        float r = degrees * 0.017453292f;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, 0, 0};
    }
};

}  // namespace cr
