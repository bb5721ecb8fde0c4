#pragma once

#include <utility>
#include <vector>

#include "platform/Math.h"

namespace cr {

class Collider2D;
class GameObject;
class Scene;

struct RaycastHit {
    GameObject* object = nullptr;  // empty when nothing was hit
    Collider2D* collider = nullptr;
    Vec2 point{};        // world units
    float distance = 0;  // world units
    explicit operator bool() const { return object != nullptr; }
};

// Ray casts and trigger contacts among the collision areas that are active in the scene.
class Physics2D {
public:
    explicit Physics2D(Scene& scene) : scene_(scene) {}

    // The nearest area the ray from `origin` along `direction` crosses within `maxDistance`
    // (world units); an area that contains the origin is hit at distance 0.
    RaycastHit Raycast(Vec2 origin, Vec2 direction, float maxDistance = 1e9f) const;

    // Calls OnTriggerEnter2D for every pair of trigger areas that overlaps now but did not at
    // the previous check. Part of the frame loop.
    void CheckTriggers();

    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);

private:
    static void Notify(GameObject& self, GameObject& other);
    Scene& scene_;
    std::vector<Collider2D*> active_;
    std::vector<std::pair<Collider2D*, Collider2D*>> touching_;
};

}  // namespace cr
