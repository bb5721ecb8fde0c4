/*
 * Lets the player stake five owned skins on a target skin. Card clicks fill or empty slots, each
 * change refreshes the chance, and the craft then draws against the chance last computed. Slots
 * are read through Chosen, which ignores picks the picker no longer marks, so the running count
 * and the number of valid slots can differ and both must be five. The inventory changes in one
 * commit before a result is shown.
 */
#include "minigames/SystemsCraft.h"

#include <array>

#include "items/Drop.h"
#include "items/Inventory.h"
#include "items/InventoryView.h"
#include "items/InventoryXml.h"
#include "items/Items.h"
#include "items/LuckLedger.h"
#include "minigames/MiniGamesLookup.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Text.h"
#include "ui/Language.h"

namespace cr {

void SystemsCraft::CardAction(Drop& card) {
    Scene& scene = card.scene();
    GameObject* mark = card.gameObject().FindChild("True");
    auto* craft = FindScreen<SystemsCraft>(scene, "Canvas/Center/MiniGamesCraft");
    if (!mark || !craft) return;
    if (mark->activeSelf())
        craft->DeleteObj(card.gameObject());
    else
        craft->AddObj(card.gameObject());
    Drop::PlayClick(scene);
}

void SystemsCraft::AddObj(GameObject& drop) {
    auto* card = drop.GetComponent<Drop>();
    if (numberDrop > craft::kSkins - 1 || !card) return;
    for (std::size_t slot = 0; slot < dropCraft.size(); ++slot) {
        // A slot whose pick is no longer marked counts as free here and is overwritten.
        if (Chosen(slot)) continue;
        dropCraft[slot] = OwnedSkin{card->idSaveItems, card->idItems};
        // The picker and the mark must be set before Percent runs, because Chosen asks this picker
        // whether the saved id is selected; otherwise the new skin would be left out of the sum.
        picker = InventoryView::Holding(drop);
        InventoryView::SelectCard(drop, true);
        Percent();
        ++numberDrop;
        return;
    }
}

void SystemsCraft::DeleteObj(GameObject& drop) {
    auto* card = drop.GetComponent<Drop>();
    if (!card) return;
    for (std::size_t slot = 0; slot < dropCraft.size(); ++slot) {
        const OwnedSkin* chosen = Chosen(slot);
        // Matching is by saved id, since two copies of one skin share a catalogue id. The other
        // slots do not move up, so the next pick fills the gap.
        if (!chosen || chosen->idSaveItems != card->idSaveItems) continue;
        dropCraft[slot].reset();
        InventoryView::SelectCard(drop, false);
        Percent();
        --numberDrop;
        return;
    }
}

const OwnedSkin* SystemsCraft::Chosen(std::size_t slot) const {
    const auto& chosen = dropCraft[slot];
    if (!chosen || (picker && !picker->IsSelected(chosen->idSaveItems))) return nullptr;
    return &*chosen;
}

int SystemsCraft::SlotSkin(std::size_t slot) const {
    const OwnedSkin* chosen = Chosen(slot);
    // -1 marks a slot that does not count, because 0 is a usable catalogue index.
    return chosen && item && item->Contains(chosen->idItems) ? chosen->idItems : -1;
}

void SystemsCraft::Percent() {
    if (!item) return;
    float sum = 0;
    for (std::size_t slot = 0; slot < dropCraft.size(); ++slot)
        if (int skin = SlotSkin(slot); skin >= 0)
            sum += item->item[static_cast<std::size_t>(skin)].itemsPricent;
    const float target = item->Contains(idItemsCraft)
                             ? item->item[static_cast<std::size_t>(idItemsCraft)].itemsPricent
                             : 0;
    percentT = craft::Chance(sum, target);
    if (percent) percent->SetText(craft::ChanceText(IsRussian(services().prefs()), percentT));
}

void SystemsCraft::Crafting() {
    int chosen = 0;
    for (std::size_t slot = 0; slot < dropCraft.size(); ++slot)
        chosen += SlotSkin(slot) >= 0 ? 1 : 0;
    // Skins chosen before the picker was filled again (its screen was left) no longer count.
    if (numberDrop != craft::kSkins || chosen != craft::kSkins || !item)
        return ShowPanel("PanelEror", true);
    Inventory* inventory = FindInventory(scene());
    if (!inventory) return;
    std::array<float, craft::kSkins> prices{};
    for (std::size_t slot = 0; slot < dropCraft.size() && slot < prices.size(); ++slot)
        if (int skin = SlotSkin(slot); skin >= 0)
            prices[slot] = item->item[static_cast<std::size_t>(skin)].itemsPricent;
    double spent = 0, won = 0;
    auto& random = services().random;
    // The spent skins go and the crafted one comes in one operation.
    PlayerChange craft = MakeChange("craft", {});
    int shown = idItemsCraft;
    // percentT is the value Percent left at the last pick or removal. The local variable craft
    // does not hide the namespace, as name lookup before :: skips variables.
    if (craft::Succeeds(percentT, random.Range(0, 9999))) {
        for (std::size_t slot = 0; slot < dropCraft.size(); ++slot)
            craft.spent.push_back(SlotSavedId(slot));
        craft.gained = {{0, idItemsCraft}};
        for (float price : prices) spent += static_cast<double>(price);
        won = item->item[static_cast<std::size_t>(idItemsCraft)].itemsPricent;
    } else {
        // The fifth skin is never the one kept.
        const auto kept = static_cast<std::size_t>(random.Range(0, craft::kSkins - 2));
        // A failed craft shows the skin that was kept. With prices 10, 20, 30, 40, 50 and slot 2
        // kept, slots 0, 1, 3 and 4 go, spent is 120 and won stays 0.
        shown = SlotSkin(kept);
        for (std::size_t slot = 0; slot < dropCraft.size(); ++slot)
            if (slot != kept) {
                craft.spent.push_back(SlotSavedId(slot));
                if (slot < prices.size()) spent += static_cast<double>(prices[slot]);
            }
    }
    // If saving fails the method leaves here, so no result is shown, reported or recorded.
    if (inventory->Commit(craft) == Inventory::Outcome::NotSaved) return;
    winDrop.Show(*item, shown);
    ShowPanel("PanelCrafting", false);
    ShowPanel("PanelCraftingResult", true);
    ReportGame(profil.get(), EnumUpdate::Craft);
    RecordPlay(scene(), LuckLedger::kCraft, spent, won);
}

int SystemsCraft::SlotSavedId(std::size_t slot) const {
    const OwnedSkin* chosen = Chosen(slot);
    return chosen ? chosen->idSaveItems : 0;
}

pugi::xml_document SystemsCraft::GetElement() {
    return NewInventoryDrop(services().prefs(), idItemsCraft);
}

void SystemsCraft::Awake() {
    item = FindItems(scene());
}

// percentT is left alone: five new picks must come before a craft, and each recomputes it.
void SystemsCraft::OnEnable() {
    idItemsCraft = 0;
    numberDrop = 0;
    for (auto& slot : dropCraft) slot.reset();
    if (percent) percent->SetText(craft::OpeningChanceText(IsRussian(services().prefs())));
}

// Returns the panels to the target list, so the screen opens there next time whatever was showing
// when it closed.
void SystemsCraft::OnDisable() {
    ShowPanel("ItemsCraft", true);
    for (const char* name : {"PanelCrafting", "PanelEror", "PanelCraftingResult"})
        ShowPanel(name, false);
}

void SystemsCraft::ShowPanel(const char* name, bool active) {
    if (GameObject* panel = gameObject().FindChild(name)) panel->SetActive(active);
}

}  // namespace cr
