// OpenCase: the roll that fills the strip.
#include "cases/OpenCase.h"

#include <algorithm>

#include "items/Coins.h"
#include "items/Drop.h"
#include "items/Inventory.h"
#include "items/Items.h"
#include "items/RarityMark.h"
#include "online/Connector.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"

namespace cr {

void OpenCase::Awake() {
    catalogue();
}

const Items* OpenCase::catalogue() {
    if (!item)
        if (GameObject* list = scene().Find("ItemsList")) item = list->GetComponent<Items>();
    return item.get();
}

std::vector<int>& OpenCase::Group(int group) {
    switch (group) {
        case 2:
            return idItemsGroupTwo;
        case 3:
            return idItemsGroupThree;
        case 4:
            return idItemsGroupFour;
        case 5:
            return idItemsGroupFive;
        default:
            return idItemsGroupOne;
    }
}

std::array<const std::vector<int>*, kRollGroupCount> OpenCase::Groups() const {
    return {&idItemsGroupOne, &idItemsGroupTwo, &idItemsGroupThree, &idItemsGroupFour,
            &idItemsGroupFive};
}

const char* OpenCase::GroupName(int group) {
    static constexpr const char* kNames[] = {"idItemsGroupOne", "idItemsGroupTwo",
                                             "idItemsGroupThree", "idItemsGroupFour",
                                             "idItemsGroupFive"};
    return kNames[std::clamp(group, 1, kRollGroupCount) - 1];
}

void OpenCase::simulateCases() {
    GameObject* camera = scene().Find("Camera");
    auto* coins = camera ? camera->GetComponent<Coins>() : nullptr;
    GameObject* lenta = sp ? sp->FindChild("Lenta") : nullptr;
    if (!coins || !lenta || !prefabsDrop) {
        services().log.Error("case panel " + gameObject().Path() +
                             ": no wallet, strip or cell template");
        return;
    }
    if (!(coins->CoinsLoad() >= pricentCase)) {
        if (noBalans) noBalans->SetActive(true);
        return;
    }
    // Every draw can fall back to group 1, so without it the strip cannot be filled: refuse
    // before the price is taken.
    if (idItemsGroupOne.empty()) {
        services().log.Error("case \"" + nameCase +
                             "\" has no skin priced at most its price; not opened");
        return;
    }
    // Paid as a roll under way: should the game end before the prize is taken, the next start
    // gives the price back.
    auto* inventory = camera->GetComponent<Inventory>();
    PlayerChange payment = MakeChange("case", {}, {}, -pricentCase);
    if (!inventory || inventory->StartRoll(payment, MakeChange("case", {}, {}, pricentCase)) ==
                          Inventory::Outcome::NotSaved)
        return;
    open = true;
    sp->SetActive(true);
    if (caseOpner) caseOpner->SetActive(false);
    BttnActive(false);

    for (int i = 0; i < kCells; ++i) {
        int r = services().random.Range(0, 999);
        FillCell(scene().Instantiate(prefabsDrop, *lenta), i, r);
    }
    cr::Update update;
    update.InfoUpdate = EnumUpdate::Case;
    if (profil) profil->SetStatistick(update);
}

void OpenCase::FillCell(GameObject& cell, int index, int r) {
    int group = FallBackGroup(RollGroupOfDraw(r), Groups());
    const std::vector<int>& ids = Group(group);
    int k = services().random.Range(0, static_cast<int>(ids.size()) - 1);
    int id = ids[static_cast<std::size_t>(std::clamp(k, 0, static_cast<int>(ids.size()) - 1))];

    if (auto* card = cell.GetComponent<Drop>()) {
        card->idItems = id;
        card->itemsGroupName = GroupName(group);
        if (catalogue() && catalogue()->Contains(id)) {
            const auto& entry = catalogue()->item[static_cast<std::size_t>(id)];
            card->SpawnDrop(entry.items, entry.name);
            // The strip's closing sound is the brighter one for the two rarest.
            if (entry.color == ItemsParanetrs::ComponentType::Red) cell.SetTag("Red");
            if (entry.color == ItemsParanetrs::ComponentType::Amber) cell.SetTag("Yellow");
        }
    }
    ColorsDrop(cell, id);
    cell.SetName(prefabsDrop.name + std::to_string(index));
}

void OpenCase::ColorsDrop(GameObject& obj, int indexItem) {
    auto* background = obj.GetComponent<Image>();
    if (!background || !catalogue()) return;
    if (auto color = catalogue()->RarityColor(indexItem)) background->color = *color;
    if (catalogue()->Contains(indexItem))
        ShowRarityMark(obj, catalogue()->item[static_cast<std::size_t>(indexItem)].color);
}

void OpenCase::BttnActive(bool x) {
    for (auto& control : contentObj)
        if (auto* button = control ? control->GetComponent<Button>() : nullptr)
            button->interactable = x;
}

}  // namespace cr
