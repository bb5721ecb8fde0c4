/*
 * Shows the cell's stripe and turns a tap into an update choosing it; a cell without a stripe
 * ignores both calls.
 */
#include "online/UpdateStripe.h"

namespace cr {

void UpdateStripe::StripeUpdate() {
    if (!gStripe) return;
    cr::Update choice;
    choice.InfoUpdate = EnumUpdate::Stripe;
    choice.ActiveStripe = gStripe->idStripe;
    Choose(gStripe->OpenStripe, gStripe->textRequirement, choice);
}

void UpdateStripe::OnEnableProfil() {
    if (gStripe) ShowBadge(gStripe->OpenStripe, gStripe->spriteStripe);
}

}  // namespace cr
