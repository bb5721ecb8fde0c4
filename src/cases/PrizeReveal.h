#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

namespace cr {

class Image;

// The prize panel's entrance: a quick scale-up, with the rarity frame's glow fading in; with
// reduced motion, only the dimmer behind it fades in and nothing moves or flashes.
class PrizeReveal : public Component {
public:
    static constexpr double kDuration = 0.2;

    Ref<GameObject> target;  // what scales
    Ref<Image> glow;         // its outline takes the frame's colour
    Ref<Image> dimmer;       // faded in instead, with reduced motion

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Apply(float progress);
    double elapsed_ = 0;
    bool still_ = false;  // reduced motion
    float dimmerAlpha_ = 0;
};

}  // namespace cr
