/*
 * Fills a result panel from one catalogue entry; each widget it fills is optional and skipped on
 * its own when unset.
 */
#include "minigames/WinDrop.h"

#include "items/Items.h"
#include "platform/Scene.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/NumberText.h"

namespace cr {

void WinDrop::Show(const Items& items, int idItems) const {
    // An unknown id leaves the panel as it was, and this check guards the index below.
    if (!items.Contains(idItems)) return;
    const ItemsParanetrs& skin = items.item[static_cast<std::size_t>(idItems)];
    if (SpawnPointDropWinSprite && DropWinSprite) {
        GameObject& spawn = *SpawnPointDropWinSprite;
        GameObject& picture = spawn.scene().Instantiate(DropWinSprite, spawn);
        // The offset is relative to the spawn point, the new picture's parent.
        picture.rect().SetLocalPosition({0, -50});
        if (auto* image = picture.GetComponent<Image>()) image->sprite = skin.items;
    }
    if (auto color = items.RarityColor(idItems); color && DropWinSpriteColor)
        DropWinSpriteColor->color = *color;
    if (nameSkinsText) nameSkinsText->SetText(skin.name);
    if (DropWinPricent) DropWinPricent->SetText(MoneyText(skin.itemsPricent));
}

}  // namespace cr
