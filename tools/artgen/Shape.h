#pragma once

#include <vector>

#include "Geometry.h"

namespace artgen {

// A 2D region given by a signed distance (negative inside): the union of the added
// primitives minus the union of the cut ones. Built in design units, y pointing down.
class Shape {
public:
    Shape& poly(std::vector<Vec2> points, float round = 0);
    Shape& rect(float x0, float y0, float x1, float y1, float round = 0);
    Shape& box(Vec2 center, Vec2 half, float round = 0, float angle = 0);
    Shape& circle(Vec2 center, float radius);
    Shape& capsule(Vec2 a, Vec2 b, float radius);
    Shape& stroke(std::vector<Vec2> points, float radius);
    // Primitives after this call are subtracted; add() switches back.
    Shape& cut();
    Shape& add();

    // Moves and scales every primitive: p -> p * scale + offset.
    Shape& transform(Vec2 offset, float scale);

    float distance(Vec2 p) const;
    const Box& bounds() const { return bounds_; }
    bool empty() const { return prims_.empty(); }

private:
    enum class Kind { Polygon, Box, Circle, Stroke };
    struct Primitive {
        Kind kind;
        bool cut;
        std::vector<Vec2> points;
        Vec2 center;
        Vec2 half;
        float radius = 0;
        float angle = 0;
        Box bounds;
    };
    static float primitiveDistance(const Primitive& prim, Vec2 p);
    void push(Primitive prim);
    static void computeBounds(Primitive& prim);

    std::vector<Primitive> prims_;
    Box bounds_;
    bool cutting_ = false;
};

}  // namespace artgen
