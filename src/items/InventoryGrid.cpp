#include "items/InventoryGrid.h"

#include <string>

#include "items/Drop.h"
#include "items/Inventory.h"
#include "items/InventoryXml.h"
#include "items/Items.h"
#include "items/RarityMark.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/NumberText.h"

namespace cr {
namespace {

void ShowSkin(GameObject& copy, const Items& catalogue, int idItems, int idSaveItems) {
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

}  // namespace

int FillInventoryGrid(Inventory& store, const Template& card, GameObject& grid) {
    store.Load();
    const Items* catalogue = store.catalogue();
    if (!store.globalRoot || !catalogue) return 0;
    int n = 0, skipped = 0;
    for (pugi::xml_node entry : store.globalRoot.children("InventoryDrop")) {
        auto idItems = DropNumber(entry.attribute("idItems"));
        auto idSaveItems = DropNumber(entry.attribute("id"));
        if (!idItems || !idSaveItems || !catalogue->Contains(*idItems)) {
            ++skipped;
            continue;
        }
        GameObject& copy = grid.scene().Instantiate(card, grid);
        // Named by saved id, so scripts and tests can pick one card out of many.
        copy.SetName(card.name + "_" + std::to_string(*idSaveItems));
        ShowSkin(copy, *catalogue, *idItems, *idSaveItems);
        if (++n % kInventoryGridColumns == 0)
            grid.rect().sizeDelta = {0, grid.rect().sizeDelta.y + kInventoryGridRowHeight};
    }
    if (skipped > 0)
        grid.scene().services().log.Warning("inventory: " + std::to_string(skipped) +
                                            " entries of " + store.path +
                                            " name no skin of the catalogue and are not shown");
    return n;
}

}  // namespace cr
