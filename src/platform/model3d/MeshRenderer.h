#pragma once

#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/Component.h"
#include "platform/model3d/Material.h"

namespace cr {

// The orientation of a 3D object; a model is drawn turned by those of its object and parents.
class Transform3D : public Component {
public:
    // Turns the object about an axis of the world (not its own), in degrees.
    void RotateWorld(glm::vec3 axis, float degrees);

    glm::quat rotation{1, 0, 0, 0};
};

class GameObject;
// The orientations of the object and its parents combined.
glm::quat WorldRotation(const GameObject& object);

// Draws a model of the art folder ("models/gun_11") with a material, in the object's
// rectangle as a viewport.
class MeshRenderer : public Component {
public:
    // The renderer's own material, copied from the shared one on first use, so that what is set
    // on it shows on this model only.
    std::shared_ptr<Material> material();
    // What is drawn: the own material once there is one, else the shared one.
    const Material& drawnMaterial() const { return own_ ? *own_ : *sharedMaterial; }

    std::string mesh;
    std::shared_ptr<Material> sharedMaterial = std::make_shared<Material>();

private:
    std::shared_ptr<Material> own_;
};

}  // namespace cr
