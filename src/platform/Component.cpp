/*
 * Links a component to its owner's scene and services and keeps enabling and routines in step. The
 * live_ flag spans the time from OnEnable to OnDisable, and StartRoutine accepts routines only
 * within it.
 */
#include "platform/Component.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace cr {

RectTransform& Component::rect() const {
    return owner_->rect();
}
Scene& Component::scene() const {
    return owner_->scene();
}
Services& Component::services() const {
    return owner_->scene().services();
}

bool Component::isActiveAndEnabled() const {
    return live_;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_) scene().TreeChanged();
    if (enabled && owner_->activeInHierarchy() && !live_) {
        if (!awoken_) {
            awoken_ = true;
            Awake();
        }
        // Set before OnEnable so that the callback can already start routines.
        live_ = true;
        OnEnable();
    } else if (!enabled && live_) {
        // Cleared before OnDisable, so a routine started from that callback is refused instead of
        // outliving the stop below.
        live_ = false;
        scene().StopRoutines(*this);
        OnDisable();
    }
}

void Component::StartRoutine(Routine routine) {
    if (routine.Done()) return;
    if (!live_) {
        services().log.Warning("a routine of an inactive object was not started");
        return;
    }
    scene().AddRoutine(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    scene().StopRoutines(*this);
}

WaitCondition Component::Wait(double seconds) const {
    // The deadline is fixed at the call: 0.5 seconds asked at time 10 resumes at about 10.5, in
    // game time.
    Time& time = owner_->scene().services().time;
    double until = time.time() + seconds - 1e-9;  // fixed steps may sum a hair short
    return WaitCondition{[&time, until] { return time.time() >= until; }};
}

}  // namespace cr
