#pragma once

#include <functional>

namespace cr {

class Button;
class GameObject;
class Inventory;
struct MenuShell;

struct InventorySection {
    Inventory* inventory = nullptr;
    GameObject* grid = nullptr;  // the cards' parent, which grows as they come
    GameObject* sellingWindow = nullptr;
    // The doubled sale; hidden until rewarded videos can pay it.
    Button* sellX2 = nullptr;
    GameObject* messageWindow = nullptr;
};

// The inventory store on `camera` (beside the wallet) and everything it shows: the Inventory
// section's grid of cards in a scroll view with its empty state, the selling window and the
// store's message window. "ItemsList" must exist already.
InventorySection BuildInventorySection(GameObject& camera, MenuShell& shell);

// Shows the doubled-sale control of the selling window, bound to `watchVideo` (a rewarded video
// whose reward calls SellingDropX2), and makes room for it.
void OfferDoubledSale(InventorySection& section, std::function<void()> watchVideo);

}  // namespace cr
