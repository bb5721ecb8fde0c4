#pragma once

#include <vector>

#include "items/InventoryQuery.h"

namespace cr {

class GameObject;
class Inventory;
class Items;
struct Template;

// Every grid of owned skins grows by one row of this height for every three cards.
constexpr int kInventoryGridColumns = 3;
constexpr float kInventoryGridRowHeight = 230;

// Shows the store's file on `grid` as a picker, a card of `card` per "InventoryDrop" in file
// order, none marked: the craft and contract pickers and the roulette's bet list use it. The
// grid keeps an InventoryView for it (made the first time), so only the rows in view of the
// grid's scroll view have cards. `card` must carry a `Drop` and, on the same object, the
// background image that takes the rarity colour; it binds its own button. Each card gets its
// ids, picture, name, price and colours, and the grid is a row high plus a row for every third
// skin. Entries that name no skin of the catalogue (or whose ids do not read) are left out.
// Returns the number of skins listed.
int FillInventoryGrid(Inventory& store, const Template& card, GameObject& grid);

// Reads the store's file: its entries that name a skin of the catalogue, in file order. The
// others are left out and logged.
std::vector<OwnedSkin> LoadOwnedSkins(Inventory& store);

// Shows one owned skin on `card` (made from such a template): ids, picture, name, price, the
// rarity's colour and mark.
void ShowOwnedSkin(GameObject& card, const Items& catalogue, int idItems, int idSaveItems);

}  // namespace cr
