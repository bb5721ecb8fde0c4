#include "cases/PrizeReveal.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/widgets/Image.h"

namespace cr {

void PrizeReveal::OnEnable() {
    elapsed_ = 0;
    Apply(0);
}

void PrizeReveal::Update() {
    if (elapsed_ >= kDuration) return;
    elapsed_ += services().time.deltaTime();
    Apply(static_cast<float>(std::min(1.0, elapsed_ / kDuration)));
}

void PrizeReveal::Apply(float progress) {
    float eased = 1 - (1 - progress) * (1 - progress);
    if (target) target->rect().scale = Vec2{1, 1} * (0.85f + 0.15f * eased);
    if (glow) {
        Color c = glow->color;
        glow->outlineColor = {c.r, c.g, c.b, eased};
        glow->outlineWidth = 4 + 10 * eased;
    }
}

}  // namespace cr
