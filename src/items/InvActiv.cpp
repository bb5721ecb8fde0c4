/*
 * Ties a refresh of the inventory view and the visibility of its tools to one object.
 */
#include "items/InvActiv.h"

#include "items/Inventory.h"
#include "platform/GameObject.h"

namespace cr {

void InvActiv::OnEnable() {
    if (tools) tools->SetActive(true);
    if (_inventory) _inventory->LoadInventory();
}

void InvActiv::OnDisable() {
    if (tools) tools->SetActive(false);
}

}  // namespace cr
