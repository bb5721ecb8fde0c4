#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Template.h"

namespace cr {

class Inventory;
class Items;

// A picker grid of the craft and contract screens: one card per owned skin, filled each time
// the picker is shown (its own object is the grid).
class LoadDrop : public Component {
public:
    void LoadInventory();

    Template bttnCrafting;
    // The catalogue, set in the scene; the cards take their skins from the store's own.
    Ref<Items> item;
    Ref<Inventory> _inventory;

protected:
    void OnEnable() override { LoadInventory(); }
};

}  // namespace cr
