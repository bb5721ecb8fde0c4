#pragma once

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "cases/CaseOdds.h"
#include "cases/RollGroups.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Template.h"

namespace cr {

class Connector;
struct PlayerChange;
class Image;
class Items;
class Text;

// The case panel: takes the price, fills the strip with 70 cells drawn from the case's roll
// groups, and hands out the prize the strip stops on. The case list fills the price and the
// groups before the panel is shown; hiding the panel empties them again.
class OpenCase : public Component {
public:
    static constexpr int kCells = 70;

    // The prize panel's parts.
    struct WinDrop {
        Ref<GameObject> PanelWinDrop;
        Template DropWinSprite;  // the prize picture, placed under the spawn point
        Ref<GameObject> SpawnPointDropWinSprite;
        Ref<Image> DropWinSpriteColor;  // the frame in the prize's rarity colour
        Ref<Text> DropWinPricent;
        Ref<Text> nameSkinsText;
    };

    // The open control: fills the strip, works out where it stops and takes the price with that
    // prize recorded (see Inventory::StartRoll), or shows `noBalans`.
    void simulateCases();
    // A roll of this case the last run left under way, finished at this start with its recorded
    // prize (already kept as saved id `savedId`): the strip stands where it stopped and the prize
    // panel shows, where selling sells that skin. `shown` is the roll's record. False (logged)
    // for a record that does not read.
    bool ShowFinished(const nlohmann::json& shown, int savedId);
    // Gives the background image of `obj` the rarity colour of catalogue entry `indexItem`.
    void ColorsDrop(GameObject& obj, int indexItem);
    // Makes the panel's own controls interactive or not.
    void BttnActive(bool x);

    // The strip stopped on `y`: shows the prize panel for it.
    void Win(GameObject& y);
    // The prize panel's controls: sell the prize (true) or keep it in the inventory (false).
    void SellEndSaveDrop(bool sellLeave);
    // The prize panel's doubled sale: twice the price after a watched rewarded video. The
    // prize stays on the panel until that video pays it.
    void SellX2();
    // The prize's new inventory entry; advances the saved-id counter.
    pugi::xml_document GetElement();
    // Back to the case view: prize panel hidden, strip emptied, controls interactive.
    void CloseResult();

    // The chances of the case on view, from the groups the case list filled.
    CaseOdds Odds();
    // Group 1..5 by number.
    std::vector<int>& Group(int group);
    std::array<const std::vector<int>*, kRollGroupCount> Groups() const;
    static const char* GroupName(int group);
    GameObject* winObjectCell() const { return winObject.get(); }

    Ref<Connector> profil;
    Template prefabsDrop;  // one strip cell
    Ref<GameObject> sp;    // the roll view; its child "Lenta" is the strip
    Ref<GameObject> caseOpner;
    Ref<GameObject> noBalans;
    WinDrop winObj;
    std::vector<Ref<GameObject>> contentObj;
    bool open = false;  // a roll is running: from the open control until the prize is shown
    std::vector<int> idItemsGroupOne, idItemsGroupTwo, idItemsGroupThree, idItemsGroupFour,
        idItemsGroupFive;
    std::string nameCase;
    float pricentCase = 0;

protected:
    void Awake() override;
    // The panel was hidden: forget the case so the next one starts clean.
    void OnDisable() override;

private:
    void RecordLuck(GameObject& prize);
    // Fills one cell of the strip from the draw `r`; returns its catalogue id and roll group.
    std::pair<int, int> FillCell(GameObject& cell, int index, int r);
    void PlaceCell(GameObject& cell, int index, int id, int group);
    // The prize on the panel kept or sold in one operation, then the result closed; a prize
    // whose operation could not be saved stays on the panel.
    void SettlePrize(PlayerChange prize);
    // Found on "ItemsList" when the panel wakes, or sooner: the case list colours the contents
    // before the panel is first shown.
    const Items* catalogue();

    Ref<GameObject> winObject;
    Ref<Items> item;
    // The saved id of a prize on the panel that a roll finished at start has kept already.
    int keptSavedId = 0;
};

}  // namespace cr
