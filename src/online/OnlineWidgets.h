#pragma once

#include <string>

#include "ui/Ui.h"

namespace cr {

class Button;
class InputField;
class Text;

// The few widget shapes the online screens are made of, in the look of scene/Ui.h. Every
// builder places its widget in a band of its parent: `top` layout units below the parent's top
// edge, centred, `width` wide.
namespace online_ui {

// A label in both languages.
Text& Caption(GameObject& parent, std::string name, std::string ru, std::string en, float top,
              float height, float size = ui::kBody, Color color = ui::kText, bool bold = false);
// A label whose text the game sets (the hub's messages, numbers).
Text& Value(GameObject& parent, std::string name, float top, float height, float size = ui::kBody,
            Color color = ui::kText, bool bold = false);
// A one-line text input on a raised background.
InputField& Field(GameObject& parent, std::string name, float top, bool password = false);
// A button with a label in both languages.
Button& Action(GameObject& parent, std::string name, std::string ru, std::string en, float top,
               ui::ButtonStyle style = ui::ButtonStyle::Primary, float width = 640);

}  // namespace online_ui
}  // namespace cr
