/*
 * Describes a drawing as added and cut-away primitives and answers how far a point lies from its
 * edge, negative inside. Builder calls go through push, which stores a primitive with its bounds,
 * and the cutting flag decides whether later ones add or remove. distance then combines them,
 * using the stored bounds to skip those that cannot matter. Any change to a primitive's geometry
 * must therefore refresh its bounds, as transform does.
 */
#include "Shape.h"

#include <limits>
#include <utility>

namespace artgen {
namespace {

float polygonDistance(const std::vector<Vec2>& v, Vec2 p) {
    // Works with squared lengths until the final root; v must hold at least one point, which
    // poly's check for three ensures.
    float d = dot(p - v[0], p - v[0]);
    float sign = 1;
    const size_t n = v.size();
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        // The floor on the divisor keeps a zero-length edge from dividing zero by zero; it then
        // counts as a point.
        const float t = clamp01(dot(w, e) / std::max(dot(e, e), 1e-12f));
        const Vec2 b = w - e * t;
        d = std::min(d, dot(b, b));
        const bool c1 = p.y >= v[i].y;
        const bool c2 = p.y < v[j].y;
        const bool c3 = e.x * w.y > e.y * w.x;
        // Flips the sign each time the edge crosses the point's horizontal line on one particular
        // side, so an odd number of crossings ends negative, meaning inside.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

float segmentDistance(Vec2 a, Vec2 b, Vec2 p) {
    const Vec2 pa = p - a;
    const Vec2 ba = b - a;
    const float t = clamp01(dot(pa, ba) / std::max(dot(ba, ba), 1e-12f));
    return length(pa - ba * t);
}

// Lower bound of the distance from p to anything inside the box.
float boxGap(const Box& b, Vec2 p) {
    const float dx = std::max({b.x0 - p.x, 0.0f, p.x - b.x1});
    const float dy = std::max({b.y0 - p.y, 0.0f, p.y - b.y1});
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

Shape& Shape::poly(std::vector<Vec2> points, float round) {
    if (points.size() < 3) return *this;
    Primitive prim{Kind::Polygon, cutting_, std::move(points), {}, {}, round, 0, {}};
    push(std::move(prim));
    return *this;
}

Shape& Shape::rect(float x0, float y0, float x1, float y1, float round) {
    return box({(x0 + x1) / 2, (y0 + y1) / 2}, {std::fabs(x1 - x0) / 2, std::fabs(y1 - y0) / 2},
               round);
}

Shape& Shape::box(Vec2 center, Vec2 half, float round, float angle) {
    // Limits the rounding to the smaller half size: a 10 by 4 box asked for 8 gets 2.
    round = std::min({round, half.x, half.y});
    push({Kind::Box, cutting_, {}, center, half, round, angle, {}});
    return *this;
}

Shape& Shape::circle(Vec2 center, float radius) {
    push({Kind::Circle, cutting_, {}, center, {}, radius, 0, {}});
    return *this;
}

Shape& Shape::capsule(Vec2 a, Vec2 b, float radius) {
    return stroke({a, b}, radius);
}

Shape& Shape::stroke(std::vector<Vec2> points, float radius) {
    if (points.empty()) return *this;
    // A doubled point makes one zero-length segment, so distance draws a dot instead of finding no
    // segment.
    if (points.size() == 1) points.push_back(points[0]);
    push({Kind::Stroke, cutting_, std::move(points), {}, {}, radius, 0, {}});
    return *this;
}

Shape& Shape::cut() {
    cutting_ = true;
    return *this;
}

Shape& Shape::add() {
    cutting_ = false;
    return *this;
}

Shape& Shape::transform(Vec2 offset, float scale) {
    // Rebuilt from nothing, since old bounds would otherwise stay merged in. Scaling comes before
    // the offset: x 10 with scale 0.5 and offset 3 becomes 8.
    bounds_ = {};
    for (Primitive& prim : prims_) {
        for (Vec2& p : prim.points) p = p * scale + offset;
        prim.center = prim.center * scale + offset;
        prim.half = prim.half * scale;
        prim.radius *= scale;
        computeBounds(prim);
        if (!prim.cut) bounds_.add(prim.bounds);
    }
    return *this;
}

void Shape::computeBounds(Primitive& prim) {
    prim.bounds = {};
    switch (prim.kind) {
        case Kind::Polygon:
        case Kind::Stroke:
            for (Vec2 p : prim.points) prim.bounds.add(p, prim.radius);
            break;
        case Kind::Box:
            for (const float sx : {-1.0f, 1.0f}) {
                for (const float sy : {-1.0f, 1.0f}) {
                    prim.bounds.add(prim.center +
                                    rotate({prim.half.x * sx, prim.half.y * sy}, prim.angle));
                }
            }
            break;
        case Kind::Circle:
            prim.bounds.add(prim.center, prim.radius);
            break;
    }
}

void Shape::push(Primitive prim) {
    computeBounds(prim);
    // Cuts add no area, so they do not widen the shape's overall bounds.
    if (!prim.cut) bounds_.add(prim.bounds);
    prims_.push_back(std::move(prim));
}

float Shape::primitiveDistance(const Primitive& prim, Vec2 p) {
    switch (prim.kind) {
        case Kind::Polygon:
            return polygonDistance(prim.points, p) - prim.radius;
        case Kind::Box: {
            Vec2 q = rotate(p - prim.center, -prim.angle);
            // Shrinks the box by the radius, which the return subtracts again, so rounding stays
            // within the half size. With half 10 and radius 3, a point 12 to the right of the
            // centre gives 5 - 3 = 2.
            q = {std::fabs(q.x) - prim.half.x + prim.radius,
                 std::fabs(q.y) - prim.half.y + prim.radius};
            const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
            return length(outside) + std::min(std::max(q.x, q.y), 0.0f) - prim.radius;
        }
        case Kind::Circle:
            return length(p - prim.center) - prim.radius;
        case Kind::Stroke: {
            float d = std::numeric_limits<float>::max();
            for (size_t i = 0; i + 1 < prim.points.size(); ++i) {
                d = std::min(d, segmentDistance(prim.points[i], prim.points[i + 1], p));
            }
            return d - prim.radius;
        }
    }
    return std::numeric_limits<float>::max();
}

float Shape::distance(Vec2 p) const {
    float added = 1e9f;
    float cutAway = 1e9f;
    for (const Primitive& prim : prims_) {
        float& best = prim.cut ? cutAway : added;
        // Outside the primitive's bounds its distance is at least the gap.
        const float gap = boxGap(prim.bounds, p);
        // A cut and an added primitive are compared with their own best values. Points inside the
        // bounds have gap 0 and are always measured.
        if (gap > 0 && gap >= best) continue;
        best = std::min(best, primitiveDistance(prim, p));
    }
    // Inside a cut, -cutAway is positive and wins, so the point counts as outside. Cuts are
    // gathered over the whole list and so also remove from primitives added after them.
    return std::max(added, -cutAway);
}

}  // namespace artgen
