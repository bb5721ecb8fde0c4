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

// Fills `grid` with one copy of `card` per "InventoryDrop" of the store's file, in file order:
// the main inventory view, the craft and contract pickers and the roulette's bet list all use
// it. `card` must carry a `Drop` and, on the same object, the background image that takes the
// rarity colour; it binds its own button. Each card gets its ids, picture, name, price and
// colours, and the grid's height grows by a row for every third card. Entries that name no
// skin of the catalogue (or whose ids do not read) get no card. Cards already in the grid stay.
// Returns the number of cards made.
int FillInventoryGrid(Inventory& store, const Template& card, GameObject& grid);

// Reads the store's file: its entries that name a skin of the catalogue, in file order. The
// others are left out and logged.
std::vector<OwnedSkin> LoadOwnedSkins(Inventory& store);

// Shows one owned skin on `card` (made from such a template): ids, picture, name, price, the
// rarity's colour and mark.
void ShowOwnedSkin(GameObject& card, const Items& catalogue, int idItems, int idSaveItems);

}  // namespace cr
