#pragma once

#include "platform/Math.h"

namespace cr {

class Drop;
class GameObject;

// The size of an item card in the inventory grids: three to a row, rows 230 apart.
inline constexpr Vec2 kDropCardSize{328, 212};

// Builds the look of an item card on `card` (a fresh template copy): the card's own image is the
// rarity-coloured backdrop behind the picture, with the name below and the price in bold; a
// picker card also gets its hidden "True" mark. The card carries a Button on the same object;
// the caller binds it to the card's action. Returns the card's Drop.
Drop& BuildDropCard(GameObject& card, bool picker = false);
// Gives a card built so back the colours it was built with, before it shows another skin.
void ResetDropCardColours(GameObject& card);

}  // namespace cr
