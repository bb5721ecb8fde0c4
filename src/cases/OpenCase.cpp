// OpenCase: the roll that fills the strip.
#include "cases/OpenCase.h"

#include <algorithm>

#include "cases/ScrollScript.h"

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

// Looks the catalogue up early; if the list is not in the scene yet, later calls to catalogue()
// try again.
void OpenCase::Awake() {
    catalogue();
}

// Searches the scene until the catalogue is found, then reuses it. Returns null while there is
// none, so callers check the result.
const Items* OpenCase::catalogue() {
    if (!item)
        if (GameObject* list = scene().Find("ItemsList")) item = list->GetComponent<Items>();
    return item.get();
}

// Groups are numbered from 1 to 5; any other number lands on group 1.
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

// Position 0 holds group 1, and so on up to group 5. The pointers lead into this object's own
// lists, so they follow later changes and must not outlive it.
std::array<const std::vector<int>*, kRollGroupCount> OpenCase::Groups() const {
    return {&idItemsGroupOne, &idItemsGroupTwo, &idItemsGroupThree, &idItemsGroupFour,
            &idItemsGroupFive};
}

// The number is clamped to keep the index inside the table: 0 gives the first name and 9 the
// fifth.
const char* OpenCase::GroupName(int group) {
    static constexpr const char* kNames[] = {"idItemsGroupOne", "idItemsGroupTwo",
                                             "idItemsGroupThree", "idItemsGroupFour",
                                             "idItemsGroupFive"};
    return kNames[std::clamp(group, 1, kRollGroupCount) - 1];
}

// Opens the case on view: checks everything that could refuse it, fills the strip, fixes the stop
// and the prize, then saves payment and prize together. The view changes over and the opening is
// reported only after that save succeeds.
void OpenCase::simulateCases() {
    GameObject* camera = scene().Find("Camera");
    auto* coins = camera ? camera->GetComponent<Coins>() : nullptr;
    GameObject* lenta = sp ? sp->FindChild("Lenta") : nullptr;
    if (!coins || !lenta || !prefabsDrop) {
        services().log.Error("case panel " + gameObject().Path() +
                             ": no wallet, strip or cell template");
        return;
    }
    // An exact balance is enough: 100 coins open a case of 100. The negated form also refuses when
    // the comparison involves a NaN, which a plain less-than would let through.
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
    auto* inventory = camera->GetComponent<Inventory>();
    auto* strip = lenta->GetComponent<ScrollScript>();
    if (!inventory || !strip) {
        services().log.Error("case panel: no inventory store or strip motion");
        return;
    }
    sp->SetActive(true);
    nlohmann::json cells = nlohmann::json::array();
    std::vector<GameObject*> placed;
    // `placed` and `cells` grow together, so an index means the same cell in both. The number from
    // 0 to 999 picks the group, and FillCell draws again for the skin within it.
    for (int i = 0; i < kCells; ++i) {
        int r = services().random.Range(0, 999);
        placed.push_back(&scene().Instantiate(prefabsDrop, *lenta));
        auto [id, group] = FillCell(*placed.back(), i, r);
        cells.push_back({id, group});
    }
    // The prize is known before the strip moves and is paid for with its record, so a roll cut
    // short by a crash is finished as drawn at the next start: it cannot be drawn again.
    ScrollScript::Stop stop = strip->PlanStop();
    // The prize is recorded as an index into the cells. A stop without a cell is not found here,
    // and the check below then refuses the roll.
    auto at = std::find(placed.begin(), placed.end(), stop.cell);
    auto* prize = stop.cell ? stop.cell->GetComponent<Drop>() : nullptr;
    PlayerChange payment = MakeChange("case", {}, {}, -pricentCase);
    // ShowFinished reads the cells, stop and prize back under these keys, and
    // ShowRollsFinishedAtStart reads the case name, so a renamed key must change there too.
    nlohmann::json shown = {{"case", nameCase},
                            {"cells", std::move(cells)},
                            {"stop", {stop.position.x, stop.position.y}},
                            {"prize", at - placed.begin()}};
    // The tests run left to right, so StartRoll is not reached without a prize and nothing is
    // charged for a strip that has none.
    if (!prize || at == placed.end() ||
        inventory->StartRoll(payment, MakeChange("prize", {}, {{0, prize->idItems}}),
                             std::move(shown)) == Inventory::Outcome::NotSaved) {
        sp->SetActive(false);  // nothing paid: the cells go and the next roll draws afresh
        return;
    }
    open = true;
    keptSavedId = 0;
    if (caseOpner) caseOpner->SetActive(false);
    BttnActive(false);
    // Reported once the roll is paid; ShowFinished does not report, so a roll completed at the
    // next start is not counted twice.
    cr::Update update;
    update.InfoUpdate = EnumUpdate::Case;
    if (profil) profil->SetStatistick(update);
}

// Rebuilds a stopped strip from its record without drawing, charging or moving anything. Returns
// false, with the views untouched, if the record or the strip is unusable.
bool OpenCase::ShowFinished(const nlohmann::json& shown, int savedId) {
    GameObject* lenta = sp ? sp->FindChild("Lenta") : nullptr;
    auto* strip = lenta ? lenta->GetComponent<ScrollScript>() : nullptr;
    std::vector<std::pair<int, int>> cells;
    Vec2 stop;
    std::size_t prize = 0;
    try {
        cells = shown.at("cells").get<std::vector<std::pair<int, int>>>();
        stop = {shown.at("stop").at(0).get<float>(), shown.at("stop").at(1).get<float>()};
        prize = shown.at("prize").get<std::size_t>();
    } catch (const nlohmann::json::exception&) {
        // Emptying the list lets one check below cover a damaged record as well, since no index is
        // less than a size of 0.
        cells.clear();
    }
    // The index must fall inside the list: prize 70 of 70 cells is refused. This also guarantees
    // that the loop below finds `prizeCell` before it is dereferenced.
    if (!strip || !prefabsDrop || prize >= cells.size()) {
        services().log.Error("case panel: the roll finished at start cannot be shown");
        return false;
    }
    sp->SetActive(true);
    if (caseOpner) caseOpner->SetActive(false);
    BttnActive(false);
    GameObject* prizeCell = nullptr;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        GameObject& cell = scene().Instantiate(prefabsDrop, *lenta);
        PlaceCell(cell, static_cast<int>(i), cells[i].first, cells[i].second);
        if (i == prize) prizeCell = &cell;
    }
    strip->StandAt(stop);
    // Set before Win, so the saved item's id is in place when the prize is presented; a fresh roll
    // starts from 0 instead.
    keptSavedId = savedId;
    Win(*prizeCell);
    return true;
}

// Picks a group from `r`, moves to a cheaper one if it is empty, then draws evenly among its ids:
// 8 ids give positions 0 to 7. Group 1 must not be empty, which simulateCases checks first, or
// there would be nothing to index.
std::pair<int, int> OpenCase::FillCell(GameObject& cell, int index, int r) {
    int group = FallBackGroup(RollGroupOfDraw(r), Groups());
    const std::vector<int>& ids = Group(group);
    int k = services().random.Range(0, static_cast<int>(ids.size()) - 1);
    int id = ids[static_cast<std::size_t>(std::clamp(k, 0, static_cast<int>(ids.size()) - 1))];
    PlaceCell(cell, index, id, group);
    return {id, group};
}

// Shared by fresh and finished rolls, so both give a cell the same look for the same id and group.
// An id outside the catalogue is still stored, but the cell gets no picture or name from it.
void OpenCase::PlaceCell(GameObject& cell, int index, int id, int group) {
    if (auto* card = cell.GetComponent<Drop>()) {
        card->idItems = id;
        card->itemsGroupName = GroupName(group);
        if (catalogue() && catalogue()->Contains(id)) {
            const auto& entry = catalogue()->item[static_cast<std::size_t>(id)];
            card->SpawnDrop(entry.items, entry.name);
            // The strip's closing sound is the brighter one for the two rarest.
            if (entry.color == ItemsParanetrs::ComponentType::Red) cell.SetTag("Red");
            // Amber goes under the tag "Yellow", so code that looks for the tag must use that
            // word.
            if (entry.color == ItemsParanetrs::ComponentType::Amber) cell.SetTag("Yellow");
        }
    }
    ColorsDrop(cell, id);
    cell.SetName(prefabsDrop.name + std::to_string(index));
}

// Here the number is a skin id, not a rarity. If no colour is found for it, the template's
// background stays.
void OpenCase::ColorsDrop(GameObject& obj, int indexItem) {
    auto* background = obj.GetComponent<Image>();
    if (!background || !catalogue()) return;
    if (auto color = catalogue()->RarityColor(indexItem)) background->color = *color;
    if (catalogue()->Contains(indexItem))
        ShowRarityMark(obj, catalogue()->item[static_cast<std::size_t>(indexItem)].color);
}

// Entries whose object is gone, or that have no Button, are skipped. The list includes Back and
// the odds button.
void OpenCase::BttnActive(bool x) {
    for (auto& control : contentObj)
        if (auto* button = control ? control->GetComponent<Button>() : nullptr)
            button->interactable = x;
}

}  // namespace cr
