/*
 * Builds captions, values, input fields and buttons at a given distance below the parent's top
 * edge. Captions, values and fields start from a shared band object that carries their components,
 * and a caption is a value with a language switch added. Buttons come from the common button
 * builder and are then moved to the same kind of position.
 */
#include "online/OnlineWidgets.h"

#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"
#include "ui/Language.h"

namespace cr::online_ui {
namespace {

constexpr float kWidth = 840;
constexpr float kFieldHeight = 110;

GameObject& Band(GameObject& parent, std::string name, float top, float height,
                 float width = kWidth) {
    GameObject& band = parent.AddChild(std::move(name));
    // Anchor and pivot are both the top centre and y grows upwards, hence the minus. A top of 150
    // with a height of 80 covers 150 to 230 below the parent's top.
    band.rect().Place({0.5f, 1}, {0, -top}, {width, height}, {0.5f, 1});
    return band;
}

}  // namespace

Text& Caption(GameObject& parent, std::string name, std::string ru, std::string en, float top,
              float height, float size, Color color, bool bold) {
    Text& text = Value(parent, std::move(name), top, height, size, color, bold);
    // Has to come before the next line, which moves the string away.
    text.SetText(en);
    text.gameObject().AddComponent<Language>(std::move(ru), std::move(en));
    return text;
}

Text& Value(GameObject& parent, std::string name, float top, float height, float size, Color color,
            bool bold) {
    GameObject& band = Band(parent, std::move(name), top, height);
    Text& text = band.AddComponent<Text>();
    text.fontSize = ui::TextSize(band, size);
    text.color = color;
    text.bold = bold;
    return text;
}

InputField& Field(GameObject& parent, std::string name, float top, bool password) {
    GameObject& band = Band(parent, std::move(name), top, kFieldHeight);
    auto& background = band.AddComponent<Image>(ui::kRaised, ui::kCardRadius);
    background.outlineColor = ui::kOutline;
    background.outlineWidth = 3;
    background.raycastTarget = true;
    auto& field = band.AddComponent<InputField>();
    field.password = password;
    field.fontSize = ui::TextSize(band, ui::kBody);
    // A default that callers may change on the returned field; the mail code lowers it to 16.
    field.characterLimit = 64;
    return field;
}

Button& Action(GameObject& parent, std::string name, std::string ru, std::string en, float top,
               ui::ButtonStyle style, float width) {
    Button& button = ui::MakeButton(parent, std::move(name), en, style);
    button.rect().Place({0.5f, 1}, {0, -top}, {width, 120}, {0.5f, 1});
    // A button without a label gets no language switch.
    if (Text* label = button.Label()) label->gameObject().AddComponent<Language>(ru, en);
    return button;
}

}  // namespace cr::online_ui
