/*
 * Answers ray casts and reports new trigger contacts, using the convex outlines of the registered
 * colliders in canvas units. Raycast converts a world ray to that space and keeps the nearest hit.
 * CheckTriggers compares overlapping pairs with those remembered from the last check and notifies
 * both objects of a new pair. Unregistering a collider also drops its remembered contacts, so the
 * active list and the contact list must change together.
 */
#include "platform/Physics2D.h"

#include <algorithm>
#include <limits>

#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace cr {
namespace {

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Orientation-independent: the sign of the polygon's area tells which side is inside.
float Winding(const std::vector<Vec2>& poly) {
    // The sum is twice the signed area, positive for counter-clockwise corners; only its sign is
    // used.
    float area = 0;
    for (std::size_t i = 0; i < poly.size(); ++i)
        area += Cross(poly[i], poly[(i + 1) % poly.size()]);
    return area >= 0 ? 1.f : -1.f;
}

// Cyrus–Beck clipping of the ray against a convex polygon; returns the entry parameter.
bool RayPolygon(Vec2 o, Vec2 d, const std::vector<Vec2>& poly, float& tHit) {
    if (poly.size() < 3) return false;
    float wind = Winding(poly);
    // Starting at 0 keeps hits behind the origin out and makes an origin inside the polygon hit at
    // 0.
    float tIn = 0, tOut = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < poly.size(); ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        Vec2 edge = b - a;
        // Inside means wind * cross(edge, p - a) >= 0.
        float num = wind * Cross(edge, o - a);
        float den = wind * Cross(edge, d);
        // The ray runs parallel to this edge: it either stays outside for good, which is a miss,
        // or the edge sets no limit.
        if (den == 0) {
            if (num < 0) return false;
            continue;
        }
        float t = -num / den;
        // A positive den means the ray is heading inwards across this edge. From (-3, 1) along (1,
        // 0), a square spanning 0 to 2 is entered at t = 3 and left at t = 5, so the hit is 3.
        if (den > 0)
            tIn = std::max(tIn, t);
        else
            tOut = std::min(tOut, t);
        if (tIn > tOut) return false;
    }
    tHit = tIn;
    return true;
}

// Needs at least one point, which Overlap's size check ensures.
void Project(const std::vector<Vec2>& poly, Vec2 axis, float& lo, float& hi) {
    lo = hi = poly[0].Dot(axis);
    for (auto p : poly) {
        float v = p.Dot(axis);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
}

// Separating axis test for convex polygons; touching edges count as overlap.
bool Overlap(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    if (a.size() < 3 || b.size() < 3) return false;
    for (const auto* poly : {&a, &b}) {
        for (std::size_t i = 0; i < poly->size(); ++i) {
            Vec2 e = (*poly)[(i + 1) % poly->size()] - (*poly)[i];
            // The edge's normal is left unnormalised: both shapes are projected on the same axis,
            // so its length does not affect the comparison.
            Vec2 axis{-e.y, e.x};
            float alo, ahi, blo, bhi;
            Project(a, axis, alo, ahi);
            Project(b, axis, blo, bhi);
            // One axis with a gap proves the shapes apart; they overlap only if no edge of either
            // polygon gives such an axis.
            if (ahi < blo || bhi < alo) return false;
        }
    }
    return true;
}

}  // namespace

RaycastHit Physics2D::Raycast(Vec2 origin, Vec2 direction, float maxDistance) const {
    float len = direction.Length();
    if (len == 0) return {};
    // With a unit direction, t measures world distance and can be compared with maxDistance
    // directly.
    Vec2 dirWorld = direction * (1 / len);
    Vec2 o = scene_.WorldToCanvas(origin);
    Vec2 d = dirWorld * scene_.layoutUnitsPerWorldUnit();  // one world unit per step of t
    RaycastHit best;
    // Starting from the limit, together with the <= below, lets an area exactly at maxDistance be
    // hit.
    float bestT = maxDistance;
    for (auto* c : active_) {
        float t;
        if (RayPolygon(o, d, c->CanvasPoints(), t) && t <= bestT) {
            if (best && t == bestT) continue;  // keep the first found among equals
            bestT = t;
            best = {&c->gameObject(), c, origin + dirWorld * t, t};
        }
    }
    return best;
}

void Physics2D::CheckTriggers() {
    std::vector<Collider2D*> triggers;
    for (auto* c : active_)
        if (c->isTrigger) triggers.push_back(c);
    std::vector<std::vector<Vec2>> shapes;
    shapes.reserve(triggers.size());
    for (auto* c : triggers) shapes.push_back(c->CanvasPoints());

    std::vector<std::pair<Collider2D*, Collider2D*>> now, begun;
    for (std::size_t i = 0; i < triggers.size(); ++i)
        for (std::size_t j = i + 1; j < triggers.size(); ++j) {
            // Two areas on one object never count as a contact.
            if (&triggers[i]->gameObject() == &triggers[j]->gameObject()) continue;
            if (!Overlap(shapes[i], shapes[j])) continue;
            // Ordered by address, so a pair still matches its entry in touching_ if re-registering
            // has changed the order of active_.
            std::pair<Collider2D*, Collider2D*> pair = std::minmax(triggers[i], triggers[j]);
            now.push_back(pair);
            if (std::find(touching_.begin(), touching_.end(), pair) == touching_.end())
                begun.push_back(pair);
        }
    // Stored before any handler runs, so that a handler that disables an area removes its contacts
    // from the new list rather than having them written back afterwards.
    touching_ = std::move(now);
    // Handlers may disable areas; each pair is re-checked before its call.
    for (auto [a, b] : begun) {
        auto isActive = [&](Collider2D* c) {
            return std::find(active_.begin(), active_.end(), c) != active_.end();
        };
        if (!isActive(a) || !isActive(b)) continue;
        // Taken before the first call because its handlers may destroy either object; the second
        // call goes ahead only if both remain.
        Ref<GameObject> objA = a->gameObject(), objB = b->gameObject();
        Notify(*objA, *objB);
        if (objA && objB) Notify(*objB, *objA);
    }
}

// Registering twice has no effect, so an area is not tested against itself.
void Physics2D::Register(Collider2D& collider) {
    if (std::find(active_.begin(), active_.end(), &collider) == active_.end())
        active_.push_back(&collider);
}

void Physics2D::Unregister(Collider2D& collider) {
    std::erase(active_, &collider);
    // Contacts end with the area, so the next check after it returns counts as beginning.
    std::erase_if(touching_,
                  [&](auto& p) { return p.first == &collider || p.second == &collider; });
}

}  // namespace cr

namespace cr {

void Physics2D::Notify(GameObject& self, GameObject& other) {
    Ref<GameObject> otherRef = other;
    // Goes by index and reads the size again each time, since a handler may change the component
    // list.
    for (std::size_t i = 0; i < self.components().size(); ++i) {
        // Tested before each component, so the rest are skipped once a handler has destroyed
        // either object.
        if (!otherRef || self.destroyed()) return;
        Component& c = *self.components()[i];
        if (c.isActiveAndEnabled()) c.OnTriggerEnter2D(other);
    }
}

}  // namespace cr
