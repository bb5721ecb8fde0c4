#pragma once

#include <string>

namespace cr {

class GameObject;
class PromokodInternet;

// The promo code service object (always active, so that a check outlives a switch of
// sections) with its two result windows in `modals`.
PromokodInternet& BuildPromoCodes(GameObject& canvas, GameObject& modals,
                                  const std::string& serverUrl);

// The row with the code field and the redeem button, stretched across `parent` `top` layout
// units below its top edge (a row of the settings list).
GameObject& BuildPromoCodePanel(GameObject& parent, PromokodInternet& promo, float top);

}  // namespace cr
