/*
 * Puts the owned skins of the store's file on a grid of cards. LoadOwnedSkins rereads the file and
 * keeps the entries the catalogue knows. FillInventoryGrid gives the store and the card template
 * to the InventoryView on the grid, then has it refresh. ShowOwnedSkin dresses one card made from
 * such a template.
 */
#include "items/InventoryGrid.h"

#include <string>

#include "items/Drop.h"
#include "items/Inventory.h"
#include "items/InventoryQuery.h"
#include "items/InventoryView.h"
#include "items/Items.h"
#include "items/RarityMark.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"
#include "ui/NumberText.h"

namespace cr {

// `idItems` indexes the catalogue without a check, so pass only ids for which Contains holds, as
// it does for the entries ReadOwnedSkins returns.
void ShowOwnedSkin(GameObject& copy, const Items& catalogue, int idItems, int idSaveItems) {
    const ItemsParanetrs& skin = catalogue.item[static_cast<std::size_t>(idItems)];
    auto* drop = copy.GetComponent<Drop>();
    ShowRarityMark(copy, skin.color);
    if (auto color = catalogue.RarityColor(idItems)) {
        if (auto* background = copy.GetComponent<Image>()) background->color = *color;
        if (skin.color == ItemsParanetrs::ComponentType::Amber && drop && drop->textName)
            drop->textName->color = *color;
    }
    if (!drop) return;
    drop->idItems = idItems;
    drop->idSaveItems = idSaveItems;
    drop->SpawnDrop(skin.items, skin.name);
    if (drop->textPricent) drop->textPricent->SetText(MoneyText(skin.itemsPricent));
}

std::vector<OwnedSkin> LoadOwnedSkins(Inventory& store) {
    store.Load();
    const Items* catalogue = store.catalogue();
    // The root is still null when no file was ever read; that and a missing catalogue both give an
    // empty list.
    if (!store.globalRoot || !catalogue) return {};
    int skipped = 0;
    std::vector<OwnedSkin> skins = ReadOwnedSkins(store.globalRoot, *catalogue, skipped);
    if (skipped > 0)
        store.services().log.Warning("inventory: " + std::to_string(skipped) + " entries of " +
                                     store.path +
                                     " name no skin of the catalogue and are not shown");
    return skins;
}

int FillInventoryGrid(Inventory& store, const Template& card, GameObject& grid) {
    auto* view = grid.GetComponent<InventoryView>();
    if (!view) {
        view = &grid.AddComponent<InventoryView>();
        view->fileOrder = true;
        // Climbs to the nearest ScrollRect whose content is this very grid, passing over any that
        // scroll something else. If none is found, `scroll` stays unset.
        for (GameObject* up = grid.parent(); up && !view->scroll; up = up->parent())
            if (auto* scroll = up->GetComponent<ScrollRect>(); scroll && scroll->content == &grid)
                view->scroll = scroll;
    }
    // Set on every call, so a kept view follows a new store or template; marks left from the last
    // fill go before the refresh.
    view->store = store;
    view->card = card;
    view->ClearSelection();
    view->Refresh();
    return static_cast<int>(view->shown().size());
}

}  // namespace cr
