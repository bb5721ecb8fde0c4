/*
 * Runs a contract from marking to result. Card presses adjust a running count and sum; the
 * contract button checks both, draws a price window and then a skin from it, and commits the swap
 * to the inventory as one change. The candidates and the drawn index are kept afterwards, because
 * the extra copy offered for a video is built from them. Disabling the screen clears the count,
 * the sum and the offer, so the next opening starts afresh.
 */
#include "minigames/Contracts.h"

#include "items/Drop.h"
#include "items/Inventory.h"
#include "items/InventoryView.h"
#include "items/InventoryXml.h"
#include "items/Items.h"
#include "items/LuckLedger.h"
#include "items/RewardedVideos.h"
#include "minigames/ContractsRules.h"
#include "minigames/MiniGamesLookup.h"
#include "online/Connector.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Text.h"
#include "ui/Language.h"

namespace cr {

void Contracts::CardAction(Drop& card) {
    Scene& scene = card.scene();
    GameObject* mark = card.gameObject().FindChild("True");
    auto* contracts = FindScreen<Contracts>(scene, "Canvas/Center/MiniGamesContracts");
    if (!mark || !contracts) return;
    const bool marked = !mark->activeSelf();
    // The picker and the running total get the same new state. Updating just one would let the
    // checked sum differ from the skins that are spent, which are read from the picker.
    InventoryView::SelectCard(card.gameObject(), marked);
    contracts->ContractAmount(card.gameObject(), marked);
    Drop::PlayClick(scene);
}

void Contracts::ContractAmount(GameObject& drop, bool x) {
    auto* card = drop.GetComponent<Drop>();
    if (!card || !item || !item->Contains(card->idItems)) return;
    const float price = item->item[static_cast<std::size_t>(card->idItems)].itemsPricent;
    trueDrop += x ? 1 : -1;
    amountContract += x ? price : -price;
    RefreshSum();
}

void Contracts::ContractsGo() {
    // The count is checked first, so two skins worth 3 together bring up the message about the
    // count and not the one about the sum.
    if (trueDrop < contracts::kMinimumSkins) return ShowMessage("TextEror1");
    if (!contracts::SumAccepted(amountContract)) return ShowMessage("TextEror2");
    if (!item) return;
    const bool upper = contracts::UpperWindow(services().random.Range(0, 999));
    // Only this contract's window counts; when it holds no skin the other one is tried, and
    // when both are empty nothing is spent.
    idItemsContrack.clear();
    contracts::AppendWindow(*item, amountContract, upper, idItemsContrack);
    if (idItemsContrack.empty())
        contracts::AppendWindow(*item, amountContract, !upper, idItemsContrack);
    if (idItemsContrack.empty()) return ShowMessage("TextEror3");

    Inventory* inventory = FindInventory(scene());
    if (!inventory) return;
    // The list is known not to be empty here, and a bound of one less than its size keeps the
    // index inside it.
    contractItItems = services().random.Range(0, static_cast<int>(idItemsContrack.size()) - 1);
    const int result = idItemsContrack[static_cast<std::size_t>(contractItItems)];
    // The marked skins go and the result comes in one operation.
    PlayerChange contract = MakeChange("contract", MarkedSkins(), {{0, result}});
    // A failed save ends the method before the result, the offer and the record; the count and the
    // sum are left as they were.
    if (inventory->Commit(contract) == Inventory::Outcome::NotSaved) return;
    OfferReward(true);
    TrueEndFalseWinPanel(true);
    win.Show(*item, result);
    ReportGame(profil.get(), EnumUpdate::Contracts);
    // The contract itself does not reset the sum, so the amount staked can still be recorded here.
    RecordPlay(scene(), LuckLedger::kContracts, amountContract,
               item->item[static_cast<std::size_t>(result)].itemsPricent);
}

// Collects saved ids and not catalogue ids, so that two copies of one skin stay distinct. Without
// a picker the list is empty.
std::vector<int> Contracts::MarkedSkins() const {
    std::vector<int> marked;
    auto* picker = contentPanel ? contentPanel->GetComponent<InventoryView>() : nullptr;
    if (!picker) return marked;
    for (const OwnedSkin& skin : picker->shown())
        if (picker->IsSelected(skin.idSaveItems)) marked.push_back(skin.idSaveItems);
    return marked;
}

void Contracts::RewardX2() {
    const auto index = static_cast<std::size_t>(contractItItems);
    // The flag falls after the first copy, so a second call gives nothing; the index check covers
    // candidates that have been cleared since the draw.
    if (!rewardOffered || index >= idItemsContrack.size()) return;
    Inventory* inventory = FindInventory(scene());
    // The document from GetElement is a temporary that lives to the end of this condition, long
    // enough for the call that takes its first child. A failed save returns before the offer is
    // withdrawn.
    if (!inventory || !inventory->SaveInventory(GetElement(idItemsContrack[index]).first_child()))
        return;
    OfferReward(false);
    TrueEndFalseWinPanel(true);
}

void Contracts::WatchForRewardX2() {
    if (!rewardOffered) return;
    GameObject* camera = scene().Find("Camera");
    auto* ads = camera ? camera->GetComponent<RewardedVideos>() : nullptr;
    if (!ads) return services().log.Error("contracts: no rewarded videos on \"Camera\"");
    // The callback runs later, when the screen may be gone, so it holds a handle it can test and
    // not a bare pointer.
    ads->RewardedVideoFor([self = Ref<Contracts>(this)] {
        if (self) self->RewardX2();
    });
}

void Contracts::OfferReward(bool offered) {
    rewardOffered = offered;
    if (rewardControl) rewardControl->SetActive(offered);
}

void Contracts::TrueEndFalseWinPanel(bool x) {
    if (win.PanelWinDrop) win.PanelWinDrop->SetActive(x);
    for (std::size_t i = 0; i < 2 && i < win.contraktPanel.size(); ++i)
        if (win.contraktPanel[i]) win.contraktPanel[i]->SetActive(!x);
}

pugi::xml_document Contracts::GetElement(int idItemsContract) {
    return NewInventoryDrop(services().prefs(), idItemsContract);
}

void Contracts::OnEnable() {
    item = FindItems(scene());
    // Rewrites the text from the current sum and the language now set.
    RefreshSum();
}

void Contracts::OnDisable() {
    trueDrop = 0;
    amountContract = 0;
    idItemsContrack.clear();
    OfferReward(false);
    TrueEndFalseWinPanel(false);
    if (!erorContractPanel) return;
    if (GameObject* panel = erorContractPanel->FindChild("Panel"))
        for (const char* name : {"TextEror3", "TextEror2", "TextEror1"})
            if (GameObject* message = panel->FindChild(name)) message->SetActive(false);
    erorContractPanel->SetActive(false);
}

void Contracts::ShowMessage(const char* name) {
    if (!erorContractPanel) return;
    if (GameObject* panel = erorContractPanel->FindChild("Panel"))
        if (GameObject* message = panel->FindChild(name)) message->SetActive(true);
    erorContractPanel->SetActive(true);
}

void Contracts::RefreshSum() {
    if (pricentText)
        pricentText->SetText(contracts::SumText(IsRussian(services().prefs()), amountContract));
}

}  // namespace cr
