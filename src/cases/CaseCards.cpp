#include "cases/CaseCards.h"

#include "items/Drop.h"
#include "items/RarityMark.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/widgets/Image.h"
#include "ui/Ui.h"

namespace cr {
namespace {

// Three lines of the small text.
constexpr float kNameHeight = 104;

// The card's own image is its rarity backdrop; skins without a rarity keep the raised panel.
// The name gets room for three lines: skin names are long, the pictures wide and flat. It keeps
// the small size with the larger text too: the strip's cells are sized for its motion and the
// contents mirror them, and the odds view lists the same names in the larger text.
Drop& BuildSkinCard(GameObject& card, Vec2 size, float nameHeight) {
    card.rect().sizeDelta = size;
    card.AddComponent<Image>(ui::kRaised, ui::kCardRadius);
    auto& drop = card.AddComponent<Drop>();
    GameObject& shade = ui::Fill(card, "Shade", 4, 4, 4, size.y - nameHeight - 4);
    shade.AddComponent<Image>(Color{0.07f, 0.08f, 0.11f, 0.72f}, ui::kCardRadius - 4);
    drop.spriteImg = ui::Fill(card, "Picture", 12, nameHeight, 12, 8).AddComponent<Image>();
    drop.textName = ui::Label(shade, "Name", "", ui::kSmall);
    drop.textName->fontSize = ui::kSmall;
    drop.textName->gameObject().rect().Stretch(8, 1, 8, 1);
    AddRarityMark(card, {0, 1}, {6, -6});
    return drop;
}

}  // namespace

Template CaseContentsCard(Vec2 size) {
    return {"Drop", [size](GameObject& card) { BuildSkinCard(card, size, kNameHeight); }};
}

Template StripCell() {
    return {"Drop", [](GameObject& cell) {
                BuildSkinCard(cell, kStripCellSize, kNameHeight);
                cell.AddComponent<Collider2D>().SetBox(
                    {kStripCellSize.x + kStripGap, kStripCellSize.y});
            }};
}

}  // namespace cr
