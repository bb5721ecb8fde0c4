#include "items/DropCard.h"

#include "items/Drop.h"
#include "items/RarityMark.h"
#include "platform/GameObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/Ui.h"

namespace cr {
namespace {

constexpr float kBodyHeight = 100;
constexpr float kInset = 4;
constexpr float kOutlineWidth = 3;
constexpr float kFaceOpacity = 0.8f;

// The selection mark of a picker card: an accent outline with a check in the corner.
void BuildSelectionMark(GameObject& card) {
    GameObject& mark = ui::Fill(card, "True");
    ui::Outline(mark, ui::kCardRadius, ui::kAccent, 6);
    GameObject& check = mark.AddChild("Check");
    // Top left, clear of the price tag in the other corner.
    check.rect().Place({0, 1}, {8, -8}, {48, 48}, {0, 1});
    check.AddComponent<Image>(ui::kAccent, 24);
    ui::Label(check, "Mark", "✓", ui::kSmall, TextAlign::Center, ui::kBackgroundBottom, true);
    mark.SetActive(false);
}

Text& LabelOn(GameObject& object, Color color, bool bold, float fontSize) {
    auto& text = object.AddComponent<Text>();
    text.fontSize = fontSize;
    text.color = color;
    text.bold = bold;
    return text;
}

}  // namespace

void ResetDropCardColours(GameObject& card) {
    if (auto* backdrop = card.GetComponent<Image>()) backdrop->color = ui::kOutline;
    if (auto* drop = card.GetComponent<Drop>(); drop && drop->textName)
        drop->textName->color = ui::kText;
}

Drop& BuildDropCard(GameObject& card, bool picker) {
    card.rect().sizeDelta = kDropCardSize;
    // The rarity colour lands here: a thin outline, and through the tinted face a glow behind
    // the picture. Skins without a rarity keep the plain outline colour.
    auto& backdrop = card.AddComponent<Image>(ui::kOutline, ui::kCardRadius);
    backdrop.raycastTarget = true;
    auto& button = card.AddComponent<Button>();
    button.targetGraphic = backdrop;
    auto& drop = card.AddComponent<Drop>();

    Color face = ui::kRaised;
    face.a = kFaceOpacity;
    ui::Fill(card, "Face", kOutlineWidth, kOutlineWidth, kOutlineWidth, kOutlineWidth)
        .AddComponent<Image>(face, ui::kCardRadius - kOutlineWidth);
    GameObject& picture = ui::Fill(card, "Picture", 12, kInset + kBodyHeight + 4, 12, 8);
    drop.spriteImg = picture.AddComponent<Image>();

    // Each label sits on its own backdrop, one object for both: fewer objects per card keeps a
    // grid of thousands cheap to walk.
    GameObject& body = card.AddChild("Body");
    body.rect().SetAnchors({0, 0}, {1, 0});
    body.rect().pivot = {0.5f, 0};
    body.rect().sizeDelta = {-2 * kInset, kBodyHeight};
    body.rect().anchoredPosition = {0, kInset};
    body.AddComponent<Image>(ui::kPanel, ui::kCardRadius - kInset);
    // The name keeps the usual size even with larger text, as on case cards and strip cells: the
    // card's size is the grid's, and a third line would take the picture's room.
    drop.textName = LabelOn(body, ui::kText, false, ui::kSmall);

    GameObject& price = card.AddChild("Price");
    price.rect().Place({1, 1}, {-8, -8}, {136, 40}, {1, 1});
    price.AddComponent<Image>(Color{0.07f, 0.08f, 0.11f, 0.78f}, 20);
    drop.textPricent = LabelOn(price, ui::kText, true, ui::TextSize(price, ui::kSmall));

    AddRarityMark(card, {0, 1}, {8, -10});
    if (picker) BuildSelectionMark(card);
    return drop;
}

}  // namespace cr
