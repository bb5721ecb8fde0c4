/*
 * Shows the cell's pin and turns a tap into an update choosing it; without a pin both do nothing.
 */
#include "online/UpdatePin.h"

namespace cr {

void UpdatePin::PinUpdate() {
    if (!gPin) return;
    cr::Update choice;
    choice.InfoUpdate = EnumUpdate::Pin;
    choice.ActivePin = gPin->idPin;
    Choose(gPin->OpenPin, gPin->textRequirement, choice);
}

void UpdatePin::OnEnableProfil() {
    if (gPin) ShowBadge(gPin->OpenPin, gPin->spritePin);
}

}  // namespace cr
