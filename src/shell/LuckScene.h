#pragma once

namespace cr {

class GameObject;
class LuckLedger;
struct MenuShell;

// The luck ledger on view: a "My luck" control in the Profile section opens a panel with the
// cases opened, the best prize, each game's coins spent and won, the prizes of each rarity
// against the count the chances promise with a verdict in plain words, and two charts drawn by
// the game: the balance over time, and prizes by rarity expected against got.
GameObject& BuildLuckPanel(MenuShell& shell, LuckLedger& ledger);

}  // namespace cr
