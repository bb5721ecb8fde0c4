/*
 * Refills the picker's own object with cards from the inventory store, or logs an error and leaves
 * the grid alone when a reference is unset.
 */
#include "items/LoadDrop.h"

#include "items/Inventory.h"
#include "items/InventoryGrid.h"
#include "platform/GameObject.h"
#include "platform/Services.h"

namespace cr {

void LoadDrop::LoadInventory() {
    if (!_inventory || !bttnCrafting) {
        services().log.Error("picker " + gameObject().Path() + ": no inventory store or card");
        return;
    }
    FillInventoryGrid(*_inventory, bttnCrafting, gameObject());
}

}  // namespace cr
