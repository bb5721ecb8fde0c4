#pragma once

#include "platform/Math.h"
#include "platform/widgets/Text.h"
#include "ui/Ui.h"

namespace cr {

class Button;
class GameObject;
class InventoryView;

// Labels and buttons of the inventory's screens, in the player's language each time they show.
Text& TwoLanguageLabel(GameObject& parent, const char* name, const char* ru, const char* en,
                       float size, Color color = ui::kText, bool bold = false);
Button& TwoLanguageButton(GameObject& parent, const char* name, const char* ru, const char* en,
                          ui::ButtonStyle style);

// The height of the tools above the main view's grid.
constexpr float kInventoryToolsHeight = 290;

// The main view's tools for `section` (its scroll view, which gives up the room at its top):
// beside it, "InventoryTools" with the search field, select mode, the order, rarity and weapon
// choices and the count and value of what is shown; at the section's foot, while selecting, the
// selection's count and value with "select all" and "sell"; in `modals`, the window that
// confirms a sale of the selection. Returns "InventoryTools", which the caller shows and hides
// with the section.
GameObject& BuildInventoryTools(GameObject& section, GameObject& modals, InventoryView& view);

// "3 skins" in the player's language, Russian plural forms included.
std::string SkinCountText(std::size_t count, bool russian);

}  // namespace cr
