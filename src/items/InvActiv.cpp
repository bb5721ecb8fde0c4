#include "items/InvActiv.h"

#include "items/Inventory.h"

namespace cr {

void InvActiv::OnEnable() {
    if (_inventory) _inventory->LoadInventory();
}

}  // namespace cr
