/*
 * Each enable starts a routine that waits, then deactivates its own object.
 */
#include "shell/HideAfter.h"

#include "platform/GameObject.h"

namespace cr {

void HideAfter::OnEnable() {
    StartRoutine(HideLater());
}

Routine HideAfter::HideLater() {
    co_await Wait(seconds);
    gameObject().SetActive(false);
}

}  // namespace cr
