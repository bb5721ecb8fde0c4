/*
 * Play makes a state current and applies it at progress 0, then Update advances it by the frame
 * time until Step sees progress 1.
 */
#include "platform/widgets/Animator.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Services.h"

namespace cr {

void Animator::Play(const std::string& name) {
    if (!states_.count(name)) return;
    current_ = name;
    elapsed_ = 0;
    Step(0);
}

void Animator::Update() {
    if (isPlaying()) Step(services().time.deltaTime());
}

void Animator::Step(double dt) {
    const State& state = states_.at(current_);
    elapsed_ += dt;
    float progress =
        state.duration <= 0 ? 1.f : static_cast<float>(std::min(1.0, elapsed_ / state.duration));
    if (state.apply) state.apply(gameObject(), progress);
    if (progress < 1) return;
    // Cleared before onEnd, so a state that the callback starts is not wiped out.
    current_.clear();
    if (state.onEnd) state.onEnd(gameObject());
}

}  // namespace cr
