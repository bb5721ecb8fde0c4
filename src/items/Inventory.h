#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "items/Journal.h"

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Template.h"

namespace cr {

class GameObject;
class Image;
class InventoryView;
class Items;
class Text;

// The inventory store, on "Camera": the skins the player owns, one "InventoryDrop" element each
// in "Date.xml". It keeps no list of its own; every operation reads the whole file again,
// changes it and writes it back, so the file is the only record.
class Inventory : public Component {
public:
    // The selling window's parts, set in the scene.
    struct WindowsSelling {
        Ref<GameObject> windows;
        Template spritePrefabs;  // the picture placed in the window
        Ref<GameObject> spawnPoint;
        Ref<Image> spriteColor;  // the frame that takes the card's rarity colour
        Ref<Text> pricent;
        Ref<Text> nameSkinsText;
    };

    // The card whose selling window is open, or was last.
    GameObject* sellingCard() const { return sillingBttnDrop.get(); }

    // Reads the file into `globalRoot`; a missing file leaves `globalRoot` as it was. A file
    // that cannot be parsed, or whose top element is not "root", is kept aside under a dated
    // name, the player is told, and the entries that still read are written back.
    void Load();
    // Appends `drop` (made by NewInventoryDrop) after the entries already in the file. False
    // when the file could not be written (the player is told).
    bool SaveInventory(const pugi::xml_node& drop);
    // Sells the card shown in the selling window for its price, or twice its price.
    void SellingDrop();
    void SellingDropX2();
    // Removes the entry with this saved id without paying: skins spent by contracts and craft.
    // False when the file could not be read or written, so the caller can keep its prize back.
    bool CraftingDropDellit(int idSaveItems);
    // Opens the selling window for the card `Bttn`.
    void WindowsSilling(GameObject& Bttn);
    // Fills the main inventory view from the file.
    void LoadInventory();

    enum class Outcome {
        Done,      // both files hold the whole operation
        NotSaved,  // nothing changed (the player is told)
        Deferred,  // only part reached the disk; the journal completes it at the next start
    };
    // Runs one operation whole, through the journal: its intent first, then "Date.xml" in one
    // rewrite, then the balance, the counter and the journal's number in one settings write.
    // Saved id 0 among the gained skins is replaced by a new one. `change.paid` is added to the
    // balance. The wallet's label follows. A skin to be spent that the file no longer holds
    // refuses the whole operation (NotSaved, logged).
    Outcome Commit(PlayerChange& change);
    // Sells these skins (by saved id) together for their prices: one operation, one rewrite of
    // the file, paid only with it. Every one must still be in the file, or nothing is sold.
    // The main view drops them.
    Outcome SellMany(std::vector<int> savedIds);
    // Starts a case roll or roulette spin: `change` takes the price or the stake and records
    // `outcome`, the change that ends the roll as drawn (the prize kept, the win, or nothing),
    // and `shown`, what the screen needs to show that end. Should the game end before the roll
    // settles, the next start applies `outcome`: a roll cannot be drawn again by ending the game.
    Outcome StartRoll(PlayerChange& change, PlayerChange outcome,
                      nlohmann::json shown = nlohmann::json::object());
    // The roll settled: `change` (its prize, possibly nothing) replaces its record.
    Outcome SettleRoll(PlayerChange& change);

    // Called at start for a roll the last run left under way, once its recorded outcome is on
    // disk (gained skins with their saved ids), with the record's "shown".
    using RollFinished = std::function<void(const PlayerChange& outcome, const nlohmann::json&)>;
    std::vector<RollFinished> rollFinished;

    // Shows the message window in the player's language; a second message while it is open
    // goes below the first.
    void ShowMessage(const std::string& ru, const std::string& en);

    // Replaces the file's content with `root` (the write step every change ends with). A null
    // root (no file was ever read) writes nothing. False when the write failed.
    bool WriteInventory(const pugi::xml_node& root);

    // The catalogue found on "ItemsList", if any.
    const Items* catalogue() const { return item.get(); }

    std::string path;
    pugi::xml_node globalRoot;
    Ref<GameObject> conteinerDrop;
    // The main view's grid, on `conteinerDrop`.
    Ref<InventoryView> view;
    WindowsSelling windowsSilling;
    // A message window for the player, with its text label.
    Ref<GameObject> messageWindow;
    Ref<Text> messageText;

protected:
    void Awake() override;
    // Tells what went wrong with the settings at this start and rolls the journal forward.
    void Start() override;

private:
    enum class FileState { Missing, Ready, Unreadable };

    // Reads the file into `globalRoot`, and remembers how that went.
    FileState Reload();
    // Commit, on the file as this operation read it (`justRead`) or read again.
    Outcome Commit(PlayerChange& change, bool justRead);
    FileState ReadInventoryFile();
    FileState Recover(const std::string& text, const std::string& why);
    void Sell(float factor);
    pugi::xml_node FindDrop(int idSaveItems) const;
    // The steps after the journal, each stated as its result so that they can run again.
    // `justRead`: the file was read by this operation and has not been written since.
    Outcome ApplyToFiles(const PlayerChange& change, bool justRead = false);
    // Ends a roll the last run left under way with the outcome it recorded.
    void FinishRoll(const PlayerChange& roll);
    bool ApplyToInventory(const PlayerChange& change, bool justRead);
    std::string WriteQuietly(const pugi::xml_node& root);
    void RefreshWallet();
    Journal& journal();

    Ref<GameObject> sillingBttnDrop;
    Ref<Items> item;
    pugi::xml_document document_;
    FileState lastRead_ = FileState::Missing;
    std::optional<Journal> journal_;
    // The record of the roll under way, rewritten should a later change of it fail.
    std::optional<PlayerChange> openRoll_;
};

}  // namespace cr
