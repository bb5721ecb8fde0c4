/*
 * Names a rarity and draws it as a row of dots. The tag is first added hidden and later found
 * again by its child name, so a card without it is left unchanged.
 */
#include "items/RarityMark.h"

#include <algorithm>
#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/Ui.h"

namespace cr {

const RarityWords& RarityWordsOf(int rarity) {
    static constexpr RarityWords kWords[] = {
        {"", ""},
        {"Синий", "Blue"},
        {"Фиолетовый", "Violet"},
        {"Пурпурный", "Purple"},
        {"Красный", "Red"},
        {"Янтарный", "Amber"},
    };
    // Anything outside 1 to 5 falls back to entry 0, so 6 or -1 gives the empty texts and never
    // reads past the table.
    return kWords[rarity >= 1 && rarity <= 5 ? rarity : 0];
}

void AddRarityMark(GameObject& card, Vec2 corner, Vec2 offset) {
    GameObject& tag = card.AddChild("Rarity");
    tag.rect().Place(corner, offset, {33, 34}, corner);
    tag.AddComponent<Image>(Color{0.07f, 0.08f, 0.11f, 0.78f}, 18);
    auto& dots = tag.AddComponent<Text>();
    dots.fontSize = 22;
    dots.color = ui::kText;
    tag.SetActive(false);
}

void ShowRarityMark(GameObject& card, ItemsParanetrs::ComponentType rarity) {
    GameObject* tag = card.FindChild("Rarity");
    auto* dots = tag ? tag->GetComponent<Text>() : nullptr;
    if (!dots) return;
    const int count = static_cast<int>(rarity);
    std::string text;
    for (int i = 0; i < count && i < 5; ++i) text += "●";
    dots->SetText(text);
    // A base of 16 plus 17 a dot: one dot gives 33, five or more give 101.
    tag->rect().sizeDelta.x = 16 + 17 * static_cast<float>(std::min(count, 5));
    tag->SetActive(!text.empty());
}

}  // namespace cr
