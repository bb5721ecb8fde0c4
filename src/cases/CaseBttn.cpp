/*
 * Shows one case as a button and fills the shared case panel when it is pressed. The lock is
 * worked out again when the button is enabled and after a successful login, from the connection
 * state and the player's experience. Pressing copies the case's details to the panel, then adds a
 * card per listed skin and sorts the ids into the roll component's price groups. Cards, ids and
 * height are added to what the panel holds, so it must be empty of the previous case by then.
 */
#include "cases/CaseBttn.h"

#include "cases/OpenCase.h"
#include "cases/RollGroups.h"
#include "items/Drop.h"
#include "items/Items.h"
#include "online/Connector.h"
#include "online/models/ProfilMach.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/Language.h"
#include "ui/NumberText.h"

namespace cr {
namespace {

// A null object or one without a label is skipped, so callers can pass the result of FindChild
// unchecked.
void SetText(GameObject* object, const std::string& text) {
    if (auto* label = object ? object->GetComponent<Text>() : nullptr) label->SetText(text);
}

void SetSprite(GameObject* object, const std::string& sprite) {
    if (auto* image = object ? object->GetComponent<Image>() : nullptr) image->sprite = sprite;
}

}  // namespace

void CaseBttn::Awake() {
    FindCatalogue();
    if (GameObject* hub = scene().Find("Connecter")) connector = hub->GetComponent<Connector>();
    SetSprite(gameObject().FindChild("ImageCase"), iconCase);
    // Every login may unlock the case; the button lives as long as the scene.
    if (connector)
        connector->ActionOnSuccessfulRegistration.push_back([self = Ref<CaseBttn>(this)] {
            // The callback sits in the connector's list, so it goes through a Ref and does nothing
            // if the button is gone.
            if (self) self->RefreshLock();
        });
}

// Also before the button first wakes: a roll finished at start opens its case from a hidden list.
void CaseBttn::FindCatalogue() {
    if (!itemsList)
        if (GameObject* list = scene().Find("ItemsList")) itemsList = list->GetComponent<Items>();
}

void CaseBttn::OnEnable() {
    RefreshLock();
}

void CaseBttn::RefreshLock() {
    SetText(gameObject().FindChild("NameCase"), nameCaseRU);
    SetText(gameObject().FindChild("Pricent"), MoneyText(pricentCase));
    // Cases without a requirement unlock before the connection is looked at, so they stay
    // available offline.
    if (lvlOpenCase <= 0) return SetLocked(false);
    if (!connector || !connector->Online())
        return SetLocked(true, "Требуется подключение к серверу!");
    // Reached only when online, as the profile is dereferenced here. The level must be at least
    // the requirement: for 5, level 4 locks and level 5 passes.
    if (ProfilMach::UserLvl(connector->myDateInfo->Xp) < lvlOpenCase)
        return SetLocked(true, "требуется " + std::to_string(lvlOpenCase) + " уровень");
    SetLocked(false);
}

// A passing check hides the notice; a failing one only rewrites it, so it shows as the scene
// set it up.
void CaseBttn::SetLocked(bool locked, const std::string& notice) {
    if (auto* button = GetComponent<Button>()) button->interactable = !locked;
    GameObject* panel = gameObject().FindChild("PanelLvl");
    if (!locked) {
        if (panel) panel->SetActive(false);
        return;
    }
    SetText(panel ? panel->FindChild("Text") : nullptr, notice);
}

void CaseBttn::OpenCase() {
    FindCatalogue();
    auto* roll = panelOpenCase ? panelOpenCase->GetComponent<cr::OpenCase>() : nullptr;
    GameObject* content =
        panelOpenCase ? panelOpenCase->Find("ContentCase/Viewport/Content") : nullptr;
    // Everything needed is checked before the first change, so a failed press does not leave the
    // panel half filled.
    if (!roll || !content || !prefabsDrop || !itemsList) {
        services().log.Error("case " + nameCaseRU + ": the case panel or the catalogue is missing");
        return;
    }
    SetSprite(panelOpenCase->Find("Case/ImageCase"), iconCase);
    SetText(panelOpenCase->Find("Case/NameCase"),
            Localized(services().prefs(), nameCaseRU, nameCaseEN));
    SetText(panelOpenCase->Find("Case/Price"), MoneyText(pricentCase));
    roll->pricentCase = pricentCase;
    // The roll gets nameCaseRU whichever name Localized picked for the label above.
    roll->nameCase = nameCaseRU;

    for (std::size_t i = 0; i < itemsCase.size(); ++i) {
        int id = itemsCase[i];
        GameObject& card = scene().Instantiate(prefabsDrop, *content);
        if (itemsList->Contains(id)) {
            const auto& entry = itemsList->item[static_cast<std::size_t>(id)];
            if (auto* drop = card.GetComponent<Drop>()) {
                drop->idItems = id;
                drop->SpawnDrop(entry.items, entry.name);
            }
            // Group 0 means the skin takes no part in the roll, though its card is still shown. An
            // id listed twice enters its group twice and so weighs double.
            if (int group = RollGroupOf(entry.itemsPricent, pricentCase); group > 0)
                roll->Group(group).push_back(id);
        } else {
            services().log.Error("case " + nameCaseRU + ": no skin with catalogue id " +
                                 std::to_string(id));
        }
        roll->ColorsDrop(card, id);
        // Adds a row's height at cards 0, 4, 8 and so on: 9 cards make 3 rows, 585 units.
        if (i % 4 == 0)
            content->rect().sizeDelta = {0, content->rect().sizeDelta.y + kContentsRowHeight};
    }
}

}  // namespace cr
