#include "minigames/RouletteTwich.h"

#include <utility>

#include "items/Inventory.h"
#include "items/InventoryXml.h"
#include "items/Items.h"
#include "minigames/MiniGamesLookup.h"
#include "minigames/Roulette.h"
#include "minigames/Twich.h"
#include "online/Connector.h"
#include "platform/Scene.h"
#include "platform/widgets/Button.h"

namespace cr {
namespace {

bool Holds(const Inventory& inventory, int idSaveItems) {
    for (pugi::xml_node entry : inventory.globalRoot.children("InventoryDrop"))
        if (DropNumber(entry.attribute("id")) == idSaveItems) return true;
    return false;
}

}  // namespace

void RouletteTwich::Twich() {
    if (!twich || twich->twich || !rouletteScript || !rouletteScript->choiceColor) return;
    Roulette& bet = *rouletteScript;
    const Items* items = FindItems(scene());
    Inventory* inventory = FindInventory(scene());
    if (!items || !items->Contains(bet.idItems) || !inventory) return;
    inventory->Load();
    // A skin that left the inventory since the list was filled cannot be bet.
    if (!Holds(*inventory, bet.idSaveItems))
        return bet.ShowMessage("Этого предмета больше нет в инвентаре",
                               "This item is no longer in your inventory");
    // The stake leaves the file with the spin's outcome recorded; should the game end mid-spin,
    // the next start finishes it as drawn.
    const cr::Twich::Stake played{bet.choiceColor->name(),
                                  items->item[static_cast<std::size_t>(bet.idItems)].itemsPricent};
    const cr::Twich::Stop stop = twich->PlanStop();
    const float payout =
        stop.color == played.colorName ? cr::Twich::Payout(stop.color, played.price) : 0;
    PlayerChange stake = MakeChange("roulette", {bet.idSaveItems});
    if (inventory->StartRoll(stake, MakeChange("roulette", {}, {}, payout),
                             {{"color", stop.color}, {"rotation", stop.rotation}}) ==
        Inventory::Outcome::NotSaved)
        return;
    twich->Spin(played);
    InteractableBttn(false);
    ReportGame(profil.get(), EnumUpdate::Roulette);
}

void RouletteTwich::InteractableBttn(bool valve) {
    for (auto& button : interactableBttn)
        if (button) button->interactable = valve;
}

// A spin left paused by closing the roulette goes on when the wheel is shown again; the buttons
// stay locked until it has settled and the roulette is closed.
void RouletteTwich::OnEnable() {
    if (twich && twich->twich) InteractableBttn(false);
}

void RouletteTwich::OnDisable() {
    InteractableBttn(true);
    if (objAvtive[0]) objAvtive[0]->SetActive(true);
    for (std::size_t i = 1; i < objAvtive.size(); ++i)
        if (objAvtive[i]) objAvtive[i]->SetActive(false);
}

}  // namespace cr
