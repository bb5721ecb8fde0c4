// OpenCase: the prize and the way back to the case view.
#include "cases/OpenCase.h"

#include "items/Coins.h"
#include "items/Drop.h"
#include "items/Inventory.h"
#include "items/InventoryXml.h"
#include "items/Items.h"
#include "ui/NumberText.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace cr {

void OpenCase::Win(GameObject& y) {
    open = false;
    winObject = y;
    WinDrop& w = winObj;
    if (w.PanelWinDrop) w.PanelWinDrop->SetActive(true);
    auto* card = y.GetComponent<Drop>();
    if (w.DropWinSprite && w.SpawnPointDropWinSprite) {
        GameObject& picture = scene().Instantiate(w.DropWinSprite, *w.SpawnPointDropWinSprite);
        picture.rect().SetLocalPosition({0, -50});
        auto* image = picture.GetComponent<Image>();
        if (image && card && card->spriteImg) image->sprite = card->spriteImg->sprite;
    }
    if (auto* background = y.GetComponent<Image>(); background && w.DropWinSpriteColor)
        w.DropWinSpriteColor->color = background->color;
    if (!card || !catalogue() || !catalogue()->Contains(card->idItems)) return;
    const auto& entry = catalogue()->item[static_cast<std::size_t>(card->idItems)];
    if (w.nameSkinsText) w.nameSkinsText->SetText(entry.name);
    if (w.DropWinPricent) w.DropWinPricent->SetText(MoneyText(entry.itemsPricent));
}

pugi::xml_document OpenCase::GetElement() {
    auto* card = winObject ? winObject->GetComponent<Drop>() : nullptr;
    return NewInventoryDrop(services().prefs(), card ? card->idItems : 0);
}

void OpenCase::SellEndSaveDrop(bool sellLeave) {
    auto* card = winObject ? winObject->GetComponent<Drop>() : nullptr;
    GameObject* camera = scene().Find("Camera");
    if (!card || !catalogue() || !catalogue()->Contains(card->idItems) || !camera) {
        services().log.Error("case panel: no prize to sell or keep");
        return CloseResult();
    }
    if (sellLeave) {
        if (auto* coins = camera->GetComponent<Coins>())
            coins->AddCoins(
                catalogue()->item[static_cast<std::size_t>(card->idItems)].itemsPricent);
    } else {
        // A prize the file could not take stays on the panel (the store has told the player),
        // so it can still be sold instead of being lost.
        auto* inventory = camera->GetComponent<Inventory>();
        if (!inventory) services().log.Error("case panel: no inventory store on \"Camera\"");
        if (!inventory || !inventory->SaveInventory(GetElement().first_child())) return;
    }
    CloseResult();
}

void OpenCase::CloseResult() {
    if (winObj.PanelWinDrop) winObj.PanelWinDrop->SetActive(false);
    if (caseOpner) caseOpner->SetActive(true);
    if (sp) sp->SetActive(false);
    BttnActive(true);
}

void OpenCase::OnDisable() {
    for (int g = 1; g <= kRollGroupCount; ++g) Group(g).clear();
    pricentCase = 0;
    if (GameObject* content = gameObject().Find("ContentCase/Viewport/Content")) {
        for (auto& card : content->children()) scene().Destroy(card);
        content->rect().sizeDelta = {0, 10};
    }
    if (noBalans) noBalans->SetActive(false);
}

}  // namespace cr
