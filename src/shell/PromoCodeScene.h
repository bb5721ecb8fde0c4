#pragma once

#include <string>

namespace cr {

class GameObject;
class PromokodInternet;

// The promo code service object (always active, so that a check outlives a switch of
// sections) with its two result windows in `modals`.
PromokodInternet& BuildPromoCodes(GameObject& canvas, GameObject& modals,
                                  const std::string& serverUrl);

// The row of the settings list `index` rows from its top with the code field and the redeem
// button.
GameObject& BuildPromoCodePanel(GameObject& list, PromokodInternet& promo, int index);

}  // namespace cr
