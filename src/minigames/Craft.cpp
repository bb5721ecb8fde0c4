/*
 * Shows a catalogue skin on a target card and, when the card is pressed, copies that skin to the
 * crafting panel and sets its id on the craft screen's SystemsCraft. The catalogue is found on
 * waking; without it, or with an id it lacks, the card does nothing.
 */
#include "minigames/Craft.h"

#include "items/Drop.h"
#include "items/Items.h"
#include "minigames/CraftRules.h"
#include "minigames/MiniGamesLookup.h"
#include "minigames/SystemsCraft.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/Language.h"

namespace cr {

void Craft::Awake() {
    item = FindItems(scene());
}

// The card is filled on enabling because its builder sets the id and the parts only after adding
// this component. The price text also picks up the current language this way.
void Craft::OnEnable() {
    if (!item || !item->Contains(itemsIdCrafting)) return;
    const ItemsParanetrs& skin = item->item[static_cast<std::size_t>(itemsIdCrafting)];
    if (itemsCraftingImage) itemsCraftingImage->sprite = skin.items;
    if (nameSkins) nameSkins->SetText(skin.name);
    if (auto color = item->RarityColor(itemsIdCrafting); color && colorSkins)
        colorSkins->color = *color;
    if (itemsCraftingText)
        itemsCraftingText->SetText(
            craft::TargetPriceText(IsRussian(services().prefs()), skin.itemsPricent));
}

void Craft::Gocrafting() {
    if (!item || !item->Contains(itemsIdCrafting)) return;
    const ItemsParanetrs& skin = item->item[static_cast<std::size_t>(itemsIdCrafting)];
    if (GameObject* shown = panelCrafting ? panelCrafting->Find("Items/ItemsImage") : nullptr) {
        auto* frame = shown->GetComponent<Image>();
        if (auto color = item->RarityColor(itemsIdCrafting); color && frame) frame->color = *color;
        GameObject* picture = shown->FindChild("Skins");
        if (auto* image = picture ? picture->GetComponent<Image>() : nullptr)
            image->sprite = skin.items;
        GameObject* name = shown->FindChild("NameSkins");
        if (auto* text = name ? name->GetComponent<Text>() : nullptr) text->SetText(skin.name);
    }
    // Reached even when parts of the panel are missing, so the target is set whether or not it
    // could be drawn.
    if (auto* craft = FindScreen<SystemsCraft>(scene(), "Canvas/Center/MiniGamesCraft"))
        craft->idItemsCraft = itemsIdCrafting;
    Drop::PlayClick(scene());
}

}  // namespace cr
