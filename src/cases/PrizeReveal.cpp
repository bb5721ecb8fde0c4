#include "cases/PrizeReveal.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/store/Prefs.h"
#include "platform/widgets/Image.h"

namespace cr {

void PrizeReveal::OnEnable() {
    elapsed_ = 0;
    still_ = services().prefs().GetBool("ReducedMotion");
    if (dimmer && dimmerAlpha_ == 0) dimmerAlpha_ = dimmer->color.a;
    Apply(0);
}

void PrizeReveal::Update() {
    if (elapsed_ >= kDuration) return;
    elapsed_ += services().time.deltaTime();
    Apply(static_cast<float>(std::min(1.0, elapsed_ / kDuration)));
}

void PrizeReveal::Apply(float progress) {
    float eased = 1 - (1 - progress) * (1 - progress);
    if (dimmer) dimmer->color.a = dimmerAlpha_ * (still_ ? eased : 1);
    if (still_) eased = 1;  // the panel stands as it ends, at once
    if (target) target->rect().scale = Vec2{1, 1} * (0.85f + 0.15f * eased);
    if (glow) {
        Color c = glow->color;
        glow->outlineColor = {c.r, c.g, c.b, eased};
        glow->outlineWidth = 4 + 10 * eased;
    }
}

}  // namespace cr
