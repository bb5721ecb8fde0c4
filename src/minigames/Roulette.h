#pragma once

#include <optional>
#include <string>

#include "items/InventoryQuery.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Template.h"

namespace cr {

class Drop;
class GameObject;
class Inventory;
class Items;
class Scene;
class Text;

// The roulette's bet, on "Canvas/Center/MiniGamesRoulette": a skin of the inventory on a colour
// of the wheel. Its children are "Choice" (the bet list and the colours), "Roulette" (the wheel)
// and "Error" (a message, "Error/Panel/Text").
class Roulette : public Component {
public:
    // Fills the bet list with one card per skin of the inventory.
    void LoadInventory();
    // Checks that a colour and a skin are chosen and turns to the wheel; nothing is spent yet.
    void MakeBet();
    // Shows the message panel in the player's language.
    void ShowMessage(const std::string& ru, const std::string& en);

    // The roulette of the scene, on "Canvas/Center/MiniGamesRoulette".
    static Roulette* Find(Scene& scene);
    // Moves the mark "True" from the previous colour to `next`.
    static void Choose(Ref<GameObject>& chosen, GameObject& next);
    // Makes the skin of bet list card `card` the chosen one, its mark moving from the one before.
    void ChooseDrop(GameObject& card);

    Ref<GameObject> choiceColor;  // its name is the colour's
    // The chosen skin, by the ids its card showed: the bet list's cards are reused for other
    // skins as it scrolls.
    std::optional<OwnedSkin> choiceDrop;
    Template bttnRoulette;
    Ref<GameObject> conteinerDrop;
    int idItems = 0;
    int idSaveItems = 0;
    Ref<Items> item;
    Ref<Inventory> inventory;
    // Names the bet on the wheel screen.
    Ref<Text> betText;

protected:
    // A spin still under way (left when the screen was closed) is shown with its own bet; a new
    // bet waits until it has settled.
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowChild(const char* name, bool active);
    bool SpinPending() const;
    void ShowBet(int skin);
};

}  // namespace cr
