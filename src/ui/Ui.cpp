/*
 * Builds styled widgets out of plain child objects. Fill makes the stretched child that Panel,
 * Label and the dimmer of Modal start from, and a component is then added to it. Label gets its
 * size through TextSize, which keeps one factor per scene on the root object, so buttons scale
 * their labels the same way.
 */
#include "ui/Ui.h"

#include <algorithm>

#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"

namespace cr::ui {
namespace {

// The larger-text setting as the scene's first text found it, kept on the scene's root.
class TextSizing : public Component {
public:
    explicit TextSizing(float textFactor) : factor(textFactor) {}
    float factor;
};

}  // namespace

float TextSize(const GameObject& at, float size) {
    GameObject& root = at.scene().root();
    auto* sizing = root.GetComponent<TextSizing>();
    if (!sizing) {
        bool large = at.scene().services().prefs().GetBool("LargeText");
        sizing = &root.AddComponent<TextSizing>(large ? kLargeTextFactor : 1.f);
    }
    // With the larger setting 40 becomes 50, 45 would reach 56.25 but stops at 52, and 64 stays 64
    // because the cap is never below the size asked for. With factor 1 the size is unchanged.
    return std::min(size * sizing->factor, std::max(size, kSectionName));
}

GameObject& Fill(GameObject& parent, std::string name, float left, float bottom, float right,
                 float top) {
    GameObject& child = parent.AddChild(std::move(name));
    child.rect().Stretch(left, bottom, right, top);
    return child;
}

Image& Panel(GameObject& parent, std::string name, Color color, float radius) {
    return Fill(parent, std::move(name)).AddComponent<Image>(color, radius);
}

Image& Outline(GameObject& object, float radius, Color color, float width) {
    // The fill is fully transparent, so only the outline is seen and what lies behind shows
    // through.
    auto& image = object.AddComponent<Image>(Color{0, 0, 0, 0}, radius);
    image.outlineColor = color;
    image.outlineWidth = width;
    return image;
}

Text& Label(GameObject& parent, std::string name, std::string text, float size, TextAlign align,
            Color color, bool bold) {
    Text& t = Fill(parent, std::move(name)).AddComponent<Text>(std::move(text));
    t.fontSize = TextSize(parent, size);
    t.align = align;
    t.color = color;
    t.bold = bold;
    return t;
}

Button& MakeButton(GameObject& parent, std::string name, std::string label, ButtonStyle style,
                   float size) {
    GameObject& object = parent.AddChild(std::move(name));
    // A starting size; callers that need another one set it on the returned button's object.
    object.rect().sizeDelta = {400, 120};
    Color background = style == ButtonStyle::Primary     ? kAccent
                       : style == ButtonStyle::Secondary ? kRaised
                                                         : Color{0, 0, 0, 0};
    auto& image = object.AddComponent<Image>(background, kPanelRadius);
    image.raycastTarget = true;
    if (style == ButtonStyle::Secondary) {
        image.outlineColor = kOutline;
        image.outlineWidth = 3;
    }
    auto& button = object.AddComponent<Button>();
    // Dark text on the bright accent, light text on the raised or transparent background.
    Color textColor = style == ButtonStyle::Primary ? kBackgroundBottom : kText;
    Label(object, "Label", std::move(label), size, TextAlign::Center, textColor, true);
    return button;
}

GameObject& Modal(GameObject& parent, std::string name, Vec2 panelSize) {
    GameObject& dimmer = Fill(parent, std::move(name));
    dimmer.AddComponent<Image>(kDim).raycastTarget = true;
    GameObject& panel = dimmer.AddChild("Panel");
    panel.rect().sizeDelta = panelSize;
    auto& image = panel.AddComponent<Image>(kPanel, kPanelRadius);
    image.outlineColor = kOutline;
    image.outlineWidth = 3;
    image.raycastTarget = true;
    // Content goes into the panel, but hiding the panel alone would leave its parent dimming the
    // screen.
    return panel;
}

}  // namespace cr::ui
