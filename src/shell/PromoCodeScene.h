#pragma once

#include <string>

namespace cr {

class GameObject;
class PromokodInternet;

// The promo code service object (always active, so that a check outlives a switch of
// sections) with its two result windows in `modals`.
PromokodInternet& BuildPromoCodes(GameObject& canvas, GameObject& modals,
                                  const std::string& serverUrl);

// The small panel with the code field and the redeem button, as the last child of `parent`
// (the Settings screen); returns it so that the screen can place it.
GameObject& BuildPromoCodePanel(GameObject& parent, PromokodInternet& promo);

}  // namespace cr
