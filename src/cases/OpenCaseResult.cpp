// OpenCase: the prize and the way back to the case view.
#include "cases/OpenCase.h"

#include "cases/CaseOdds.h"
#include "items/Coins.h"
#include "items/Drop.h"
#include "items/Inventory.h"
#include "items/InventoryXml.h"
#include "items/Items.h"
#include "items/LuckLedger.h"
#include "items/RewardedVideos.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/NumberText.h"

namespace cr {

void OpenCase::Win(GameObject& y) {
    open = false;
    winObject = y;
    RecordLuck(y);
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

// The ledger takes each opening with the chances its case gave, so luck can be judged later.
void OpenCase::RecordLuck(GameObject& prize) {
    GameObject* camera = scene().Find("Camera");
    auto* ledger = camera ? camera->GetComponent<LuckLedger>() : nullptr;
    auto* card = prize.GetComponent<Drop>();
    if (ledger && card) ledger->CaseOpened(pricentCase, card->idItems, Odds().byRarity);
}

CaseOdds OpenCase::Odds() {
    if (!catalogue()) return {};
    std::vector<int> contents;
    for (const auto* group : Groups())
        contents.insert(contents.end(), group->begin(), group->end());
    return ComputeCaseOdds(contents, *catalogue(), pricentCase);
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
    const float price = catalogue()->item[static_cast<std::size_t>(card->idItems)].itemsPricent;
    SettlePrize(sellLeave ? MakeChange("prize", {}, {}, price)
                          : MakeChange("prize", {}, {{0, card->idItems}}));
}

void OpenCase::SettlePrize(PlayerChange prize) {
    // A prize already kept or sold is not settled again.
    if (!winObj.PanelWinDrop || !winObj.PanelWinDrop->activeSelf()) return;
    GameObject* camera = scene().Find("Camera");
    auto* inventory = camera ? camera->GetComponent<Inventory>() : nullptr;
    if (!inventory) return services().log.Error("case panel: no inventory store on \"Camera\"");
    if (keptSavedId != 0) {
        // Finished at start, the prize is in the inventory already: keeping it changes nothing,
        // selling it is the sale of that skin.
        PlayerChange sale = MakeChange("sale", {keptSavedId}, {}, prize.paid);
        if (prize.gained.empty() && inventory->Commit(sale) == Inventory::Outcome::NotSaved) return;
        keptSavedId = 0;
        return CloseResult();
    }
    // A prize the file could not take stays on the panel (the store has told the player), so
    // it can still be sold or kept instead of being lost.
    if (inventory->SettleRoll(prize) == Inventory::Outcome::NotSaved) return;
    CloseResult();
}

void OpenCase::SellX2() {
    auto* card = winObject ? winObject->GetComponent<Drop>() : nullptr;
    GameObject* camera = scene().Find("Camera");
    auto* ads = camera ? camera->GetComponent<RewardedVideos>() : nullptr;
    if (!card || !catalogue() || !catalogue()->Contains(card->idItems) || !ads) {
        services().log.Error("case panel: no prize or no rewarded videos for the doubled sale");
        return;
    }
    const float price = catalogue()->item[static_cast<std::size_t>(card->idItems)].itemsPricent;
    ads->SellX2Reward(price + price, [self = Ref<OpenCase>(this)](float amount) {
        if (self) self->SettlePrize(MakeChange("prize", {}, {}, amount));
    });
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
    keptSavedId = 0;
    if (GameObject* content = gameObject().Find("ContentCase/Viewport/Content")) {
        for (auto& card : content->children()) scene().Destroy(card);
        content->rect().sizeDelta = {0, 10};
    }
    if (noBalans) noBalans->SetActive(false);
}

}  // namespace cr
