#include "platform/widgets/Button.h"

#include "platform/GameObject.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace cr {

bool Button::Click() {
    if (!isActiveAndEnabled() || !interactable) return false;
    // An action may destroy the button or change the list; run a copy, stop if it is gone.
    auto actions = onClick_;
    Ref<Button> self = this;
    for (auto& action : actions) {
        if (!self) break;
        action();
    }
    return true;
}

Text* Button::Label() const {
    return gameObject().GetComponentInChildren<Text>();
}

Image* Button::TargetImage() const {
    return targetGraphic ? targetGraphic.get() : gameObject().GetComponent<Image>();
}

Color Button::CurrentTint() const {
    if (!interactable) return disabledTint;
    return pressed ? pressedTint : normalTint;
}

}  // namespace cr
