/*
 * Scales this frame's drag to degrees: half the canvas width reads 180.
 */
#include "platform/Input.h"

#include "platform/Scene.h"

namespace cr {

float Input::GetAxis(std::string_view name) const {
    if (name != "Mouse X") return 0;
    return frame_ / Scene::kCanvasSize.x * kDegreesPerCanvasWidth;
}

}  // namespace cr
