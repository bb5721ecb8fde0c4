#pragma once

#include <array>
#include <optional>

#include <pugixml.hpp>

#include "items/InventoryQuery.h"
#include "minigames/CraftRules.h"
#include "minigames/WinDrop.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace cr {

class Connector;
class Drop;
class GameObject;
class Inventory;
class InventoryView;
class Items;
class Text;

// The craft screen, on "Canvas/Center/MiniGamesCraft": five chosen skins are spent for a chance
// at the target skin. Its children are the panels "ItemsCraft" (the targets), "PanelCrafting"
// (the target and the five-skin choice), "PanelEror" and "PanelCraftingResult".
class SystemsCraft : public Component {
public:
    // The card action of a craft picker card: a marked card leaves its slot, another takes one.
    static void CardAction(Drop& card);

    // Puts the card into the first empty slot and marks it; a sixth card is refused.
    void AddObj(GameObject& drop);
    // Takes the card out of its slot and unmarks it.
    void DeleteObj(GameObject& drop);
    // Recomputes and shows the chance from the chosen skins and the target.
    void Percent();
    // Runs the craft with the five chosen skins.
    void Crafting();
    // A new inventory entry for the target, with the next saved id.
    pugi::xml_document GetElement();

    Ref<Connector> profil;
    // The chosen skins, by the ids their cards showed: the picker's cards are reused for other
    // skins as it scrolls. An empty slot holds nothing; a skin counts only while the picker it
    // was chosen in still shows it marked (the picker starts afresh each time it is shown).
    std::array<std::optional<OwnedSkin>, craft::kSkins> dropCraft;
    int idItemsCraft = 0;
    Ref<Text> percent;
    WinDrop winDrop;
    int numberDrop = 0;
    float percentT = 0;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowPanel(const char* name, bool active);
    // The skin in `slot`, unless it is empty or its picker has been filled again since.
    const OwnedSkin* Chosen(std::size_t slot) const;
    // The saved id of the skin in `slot`, or 0.
    int SlotSavedId(std::size_t slot) const;
    int SlotSkin(std::size_t slot) const;

    Ref<Items> item;
    Ref<InventoryView> picker;  // where the chosen skins were chosen
};

}  // namespace cr
