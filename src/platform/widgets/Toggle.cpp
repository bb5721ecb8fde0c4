/*
 * Holds the switching logic: a tap that is accepted goes through SetIsOn, so listeners hear it.
 */
#include "platform/widgets/Toggle.h"

namespace cr {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    auto listeners = onValueChanged_;
    for (auto& f : listeners) f(isOn_);
}

bool Toggle::Click() {
    if (!isActiveAndEnabled() || !interactable) return false;
    SetIsOn(!isOn_);
    return true;
}

}  // namespace cr
