#include "minigames/SystemsCraft.h"

#include <array>

#include "items/Drop.h"
#include "items/Inventory.h"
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
    if (numberDrop > craft::kSkins - 1) return;
    for (auto& slot : dropCraft) {
        if (slot) continue;
        slot = drop;
        if (GameObject* mark = drop.FindChild("True")) mark->SetActive(true);
        Percent();
        ++numberDrop;
        return;
    }
}

void SystemsCraft::DeleteObj(GameObject& drop) {
    for (auto& slot : dropCraft) {
        if (slot.get() != &drop) continue;
        slot.reset();
        if (GameObject* mark = drop.FindChild("True")) mark->SetActive(false);
        Percent();
        --numberDrop;
        return;
    }
}

int SystemsCraft::SlotSkin(std::size_t slot) const {
    auto* card = dropCraft[slot] ? dropCraft[slot]->GetComponent<Drop>() : nullptr;
    return card && item && item->Contains(card->idItems) ? card->idItems : -1;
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
    // Cards that are gone since they were chosen (their screen was left) no longer count.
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
    if (craft::Succeeds(percentT, random.Range(0, 9999))) {
        for (std::size_t slot = 0; slot < dropCraft.size(); ++slot)
            craft.spent.push_back(SlotSavedId(slot));
        craft.gained = {{0, idItemsCraft}};
        for (float price : prices) spent += static_cast<double>(price);
        won = item->item[static_cast<std::size_t>(idItemsCraft)].itemsPricent;
    } else {
        // The fifth skin is never the one kept.
        const auto kept = static_cast<std::size_t>(random.Range(0, craft::kSkins - 2));
        shown = SlotSkin(kept);
        for (std::size_t slot = 0; slot < dropCraft.size(); ++slot)
            if (slot != kept) {
                craft.spent.push_back(SlotSavedId(slot));
                if (slot < prices.size()) spent += static_cast<double>(prices[slot]);
            }
    }
    if (inventory->Commit(craft) == Inventory::Outcome::NotSaved) return;
    winDrop.Show(*item, shown);
    ShowPanel("PanelCrafting", false);
    ShowPanel("PanelCraftingResult", true);
    ReportGame(profil.get(), EnumUpdate::Craft);
    RecordPlay(scene(), LuckLedger::kCraft, spent, won);
}

int SystemsCraft::SlotSavedId(std::size_t slot) const {
    auto* card = dropCraft[slot] ? dropCraft[slot]->GetComponent<Drop>() : nullptr;
    return card ? card->idSaveItems : 0;
}

pugi::xml_document SystemsCraft::GetElement() {
    return NewInventoryDrop(services().prefs(), idItemsCraft);
}

void SystemsCraft::Awake() {
    item = FindItems(scene());
}

void SystemsCraft::OnEnable() {
    idItemsCraft = 0;
    numberDrop = 0;
    for (auto& slot : dropCraft) slot.reset();
    if (percent) percent->SetText(craft::OpeningChanceText(IsRussian(services().prefs())));
}

void SystemsCraft::OnDisable() {
    ShowPanel("ItemsCraft", true);
    for (const char* name : {"PanelCrafting", "PanelEror", "PanelCraftingResult"})
        ShowPanel(name, false);
}

void SystemsCraft::ShowPanel(const char* name, bool active) {
    if (GameObject* panel = gameObject().FindChild(name)) panel->SetActive(active);
}

}  // namespace cr
