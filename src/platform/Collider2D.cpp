/*
 * Holds a collision polygon in local space, computes its canvas corners on request, and keeps it
 * registered with the scene's physics between OnEnable and OnDisable.
 */
#include "platform/Collider2D.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace cr {

void Collider2D::SetBox(Vec2 size, Vec2 offset) {
    float hx = size.x / 2, hy = size.y / 2;
    // Counter-clockwise with y up, as SetPolygon expects; a 100 by 100 box without offset gives
    // corners at ±50.
    points_ = {{offset.x - hx, offset.y - hy},
               {offset.x + hx, offset.y - hy},
               {offset.x + hx, offset.y + hy},
               {offset.x - hx, offset.y + hy}};
}

std::vector<Vec2> Collider2D::CanvasPoints() const {
    Affine m = gameObject().rect().LocalToCanvas();
    std::vector<Vec2> out;
    out.reserve(points_.size());
    for (auto p : points_) out.push_back(m.Apply(p));
    return out;
}

void Collider2D::OnEnable() {
    scene().physics().Register(*this);
}
void Collider2D::OnDisable() {
    scene().physics().Unregister(*this);
}

}  // namespace cr
