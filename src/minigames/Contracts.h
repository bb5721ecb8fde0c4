#pragma once

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "minigames/WinDrop.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace cr {

class Connector;
class Drop;
class GameObject;
class Inventory;
class Items;
class Text;

// The contracts screen, on "Canvas/Center/MiniGamesContracts": three or more marked skins of the
// picker are traded for one catalogue skin priced near their sum.
class Contracts : public Component {
public:
    struct WinDropContract : WinDrop {
        // Parts of the selection screen; entries 0 and 1 are hidden while the result shows.
        std::vector<Ref<GameObject>> contraktPanel;
    };

    // The card action of a contract picker card: toggles its mark "True" and reports it.
    static void CardAction(Drop& card);

    // Counts card `drop` in (x true) or out of the contract and refreshes the sum text.
    void ContractAmount(GameObject& drop, bool x);
    // Runs the contract: checks the selection, draws the result, spends the marked skins.
    void ContractsGo();
    // One more copy of the last result; offered once per contract, as a rewarded video's reward.
    void RewardX2();
    // The result panel's control: a rewarded video whose reward is RewardX2.
    void WatchForRewardX2();
    // x true: the result panel instead of the selection screen; false: the reverse.
    void TrueEndFalseWinPanel(bool x);
    // A new inventory entry for the skin, with the next saved id.
    pugi::xml_document GetElement(int idItemsContract);

    Ref<Connector> profil;
    // The picker: its children are the cards in view, its InventoryView keeps the marks.
    Ref<GameObject> contentPanel;
    Ref<Text> pricentText;
    WinDropContract win;
    // Offers WatchForRewardX2; shown while the last contract's reward is open.
    Ref<GameObject> rewardControl;
    // Its child "Panel" holds the messages "TextEror1" (too few skins), "TextEror2" (sum out of
    // range) and "TextEror3" (no catalogue skin is priced near the sum).
    Ref<GameObject> erorContractPanel;
    int trueDrop = 0;
    float amountContract = 0;
    std::vector<int> idItemsContrack;  // the candidates the result was drawn from
    int contractItItems = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowMessage(const char* name);
    void RefreshSum();
    // The saved ids of the marked cards.
    std::vector<int> MarkedSkins() const;
    void OfferReward(bool offered);

    Ref<Items> item;
    bool rewardOffered = false;  // the last contract's doubled reward is still open
};

}  // namespace cr
