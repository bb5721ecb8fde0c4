/*
 * Lowers its object's rotation by speed times frame time, with fmod keeping the angle within one
 * turn.
 */
#include "online/LoadSpinner.h"

#include <cmath>

#include "platform/RectTransform.h"
#include "platform/Services.h"

namespace cr {

void LoadSpinner::Update() {
    const auto dt = static_cast<float>(services().time.deltaTime());
    rect().rotation = std::fmod(rect().rotation - degreesPerSecond * dt, 360.0f);
}

}  // namespace cr
