/*
 * Adds a pending entry to the catalogue after a duplicate test and then a completeness test.
 */
#include "items/HelperItems.h"

#include "items/Items.h"

namespace cr {

bool HelperItems::ChekcClone() const {
    for (auto& entry : itemsScript->item)
        if (entry.name == items.name) return false;
    return true;
}

void HelperItems::AddItems() {
    if (!ChekcClone()) {
        if (log) log("Найден клон придмета!");
    } else if (!items.name.empty() && !items.items.empty() && items.itemsPricent != 0) {
        // Adding at the end keeps the index of the existing entries, which Inventory uses as the
        // catalogue id of saved skins.
        itemsScript->item.push_back(items);
    } else if (log) {
        log("Пустые поля!");
    }
    items = ItemsParanetrs{};
}

}  // namespace cr
