#pragma once

#include <functional>
#include <string>

#include "platform/Math.h"
#include "platform/Template.h"
#include "ui/Ui.h"

namespace cr {

class Button;
class Drop;
class GameObject;
class Inventory;
class Items;
class Text;
struct WinDrop;

// Builders the three mini-game screens share, on top of scene/Ui.h.
namespace mgui {

// Layout of a screen inside "Canvas/Center" (1080 wide, 1580 high).
constexpr float kHeaderHeight = 130;

// A label in both languages (it follows the language each time it is shown).
Text& Caption(GameObject& parent, std::string name, const char* ru, const char* en, float size,
              TextAlign align = TextAlign::Center, Color color = ui::kText, bool bold = false);
Button& CaptionButton(GameObject& parent, std::string name, const char* ru, const char* en,
                      ui::ButtonStyle style = ui::ButtonStyle::Primary);
// Places an object with its top edge `top` below its parent's top, centred across.
void PlaceFromTop(GameObject& object, float top, Vec2 size, float x = 0);
// The top row of a screen: a back control at the left and the title.
Button& Header(GameObject& screen, const char* ru, const char* en);
// Hides and shows `screen` again, which returns it to a fresh start.
void Reopen(GameObject& screen);
// A scroll view `name` whose "Content" (returned) is a grid of item cards, three to a row; the
// cards are cleared when the view is hidden. With `viewport`, the grid sits in "Viewport".
GameObject& CardGrid(GameObject& parent, std::string name, float top, float height,
                     bool viewport = false);
// A picker of owned skins (a card grid filled from the inventory while shown, see LoadDrop)
// whose cards run `action` when pressed; returns its grid.
GameObject& Picker(GameObject& parent, float top, float height, Inventory* inventory, Items* items,
                   void (*action)(Drop&));
// The result display of a mini-game: a rarity frame with the picture's spawn point, the name and
// the price, wired into `win`; pictures are cleared when it is hidden.
void ResultDisplay(GameObject& panel, WinDrop& win, float top);
// A message window inside `parent`, hidden, closed by its "OK" control; returns its "Panel".
GameObject& MessageWindow(GameObject& parent, std::string name, Vec2 size);

}  // namespace mgui
}  // namespace cr
