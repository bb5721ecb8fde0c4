/*
 * Combines the orientations that turn a 3D model and makes a renderer's own material on demand.
 */
#include "platform/model3d/MeshRenderer.h"

#include "platform/GameObject.h"

namespace cr {

void Transform3D::RotateWorld(glm::vec3 axis, float degrees) {
    rotation =
        glm::normalize(glm::angleAxis(glm::radians(degrees), glm::normalize(axis)) * rotation);
}

glm::quat WorldRotation(const GameObject& object) {
    glm::quat world{1, 0, 0, 0};
    // Each parent multiplies from the left, so the object's own turn applies first; one without a
    // Transform3D adds nothing.
    for (const GameObject* at = &object; at; at = at->parent())
        if (auto* t = at->GetComponent<Transform3D>()) world = t->rotation * world;
    return world;
}

std::shared_ptr<Material> MeshRenderer::material() {
    if (!own_) own_ = std::make_shared<Material>(*sharedMaterial);
    return own_;
}

}  // namespace cr
