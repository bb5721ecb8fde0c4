#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace cr {

// A convex 2D collision area in its object's local space (layout units, origin at the pivot).
// It moves and turns with the object. A trigger area reports contacts; any area stops rays.
class Collider2D : public Component {
public:
    bool isTrigger = false;

    // Sets the area to a box of `size` centred at `offset`.
    void SetBox(Vec2 size, Vec2 offset = {});
    // Sets the area to a convex polygon, counter-clockwise.
    void SetPolygon(std::vector<Vec2> points) { points_ = std::move(points); }
    const std::vector<Vec2>& points() const { return points_; }
    // The corners on the canvas, following the object's current transform.
    std::vector<Vec2> CanvasPoints() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Vec2> points_{{-50, -50}, {50, -50}, {50, 50}, {-50, 50}};
};

}  // namespace cr
