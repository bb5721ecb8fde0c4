/*
 * Keeps the bet of the roulette screen and switches between its "Choice", "Roulette" and "Error"
 * children. A colour and a skin are chosen first, MakeBet then copies the skin's ids, writes the
 * bet line and turns to the wheel. Hiding the screen drops the choice, yet a spin still pending on
 * the wheel brings the wheel back at the next showing and blocks a new bet.
 */
#include "minigames/Roulette.h"

#include "items/Drop.h"
#include "items/Inventory.h"
#include "items/InventoryGrid.h"
#include "items/InventoryView.h"
#include "items/Items.h"
#include "minigames/MiniGamesLookup.h"
#include "minigames/Twich.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Text.h"
#include "ui/Language.h"
#include "ui/NumberText.h"

namespace cr {

void Roulette::LoadInventory() {
    if (!inventory || !conteinerDrop || !bttnRoulette) {
        services().log.Error("roulette: no inventory store, bet list or card");
        return;
    }
    // A choice made in the list before it was filled again is gone with its card.
    choiceDrop.reset();
    FillInventoryGrid(*inventory, bttnRoulette, *conteinerDrop);
}

bool Roulette::SpinPending() const {
    auto* wheel = gameObject().GetComponentInChildren<Twich>();
    return wheel && wheel->twich;
}

// A press during a pending spin is ignored without a message. The colour test must stay ahead of
// ShowBet, which uses `choiceColor` unchecked.
void Roulette::MakeBet() {
    if (SpinPending()) return;
    if (!choiceColor) return ShowMessage("выберите цвет для ставки", "choose a color for your bet");
    if (!choiceDrop) return ShowMessage("Выберите предмет для ставки", "select an item rates");
    idItems = choiceDrop->idItems;
    idSaveItems = choiceDrop->idSaveItems;
    ShowBet(idItems);
    ShowChild("Roulette", true);
    ShowChild("Choice", false);
}

// "Bet: AK-47 | Ember Tide, 12.5 $ on Red", with the colour named as on its button.
void Roulette::ShowBet(int skin) {
    if (!betText) return;
    const bool russian = IsRussian(services().prefs());
    GameObject* name = choiceColor->FindChild("Name");
    auto* colorName = name ? name->GetComponent<Text>() : nullptr;
    std::string text = russian ? "Ставка: " : "Bet: ";
    // Contains guards the index below; for an id outside the catalogue the line names just the
    // colour.
    if (item && item->Contains(skin)) {
        const ItemsParanetrs& entry = item->item[static_cast<std::size_t>(skin)];
        text += entry.name + ", " + MoneyText(entry.itemsPricent);
    }
    text += (russian ? " на " : " on ") + (colorName ? colorName->text() : choiceColor->name());
    betText->SetText(std::move(text));
}

void Roulette::ShowMessage(const std::string& ru, const std::string& en) {
    GameObject* error = gameObject().FindChild("Error");
    if (!error) return;
    error->SetActive(true);
    GameObject* label = error->Find("Panel/Text");
    if (auto* text = label ? label->GetComponent<Text>() : nullptr)
        text->SetText(Localized(services().prefs(), ru, en));
}

// The bet line needs no rewriting, since OnDisable leaves the text from MakeBet in place.
void Roulette::OnEnable() {
    if (!SpinPending()) return;
    ShowChild("Roulette", true);
    ShowChild("Choice", false);
}

void Roulette::OnDisable() {
    ShowChild("Choice", true);
    ShowChild("Roulette", false);
    ShowChild("Error", false);
    // The mark has to go before the reset, while the chosen colour can still be reached.
    if (choiceColor)
        if (GameObject* mark = choiceColor->FindChild("True")) mark->SetActive(false);
    choiceColor.reset();
    choiceDrop.reset();
    idItems = 0;
    idSaveItems = 0;
}

Roulette* Roulette::Find(Scene& scene) {
    return FindScreen<Roulette>(scene, "Canvas/Center/MiniGamesRoulette");
}

// Clears the old mark before setting the new one, so pressing the same colour twice leaves it
// marked.
void Roulette::Choose(Ref<GameObject>& chosen, GameObject& next) {
    if (chosen)
        if (GameObject* mark = chosen->FindChild("True")) mark->SetActive(false);
    chosen = next;
    if (GameObject* mark = next.FindChild("True")) mark->SetActive(true);
}

void Roulette::ChooseDrop(GameObject& card) {
    auto* drop = card.GetComponent<Drop>();
    if (!drop) return;
    // The earlier choice is unmarked through the list by its saved id, because its card may show
    // another skin by now.
    if (choiceDrop)
        if (auto* list = conteinerDrop ? conteinerDrop->GetComponent<InventoryView>() : nullptr)
            list->SetSelected(choiceDrop->idSaveItems, false);
    choiceDrop = OwnedSkin{drop->idSaveItems, drop->idItems};
    InventoryView::SelectCard(card, true);
}

void Roulette::ShowChild(const char* name, bool active) {
    if (GameObject* child = gameObject().FindChild(name)) child->SetActive(active);
}

}  // namespace cr
