/*
 * Places children by rewriting their rects when the child list has changed. The scene runs
 * ArrangeIfChanged on enabled layouts once a frame, after updates and routines; it walks the
 * children in order, and the subclass's Slot gives a corner for each, optionally resizing the
 * child or advancing the shared cursor.
 */
#include "platform/LayoutGroup.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace cr {

void LayoutGroup::OnEnable() {
    MarkChanged();
    scene().RegisterLayout(*this);
}

void LayoutGroup::OnDisable() {
    scene().UnregisterLayout(*this);
}

// Children are anchored to the object's top-left corner and placed by their pivot.
void LayoutGroup::ArrangeIfChanged() {
    GameObject& self = gameObject();
    if (arrangedVersion_ == self.childrenVersion()) return;
    arrangedVersion_ = self.childrenVersion();
    std::size_t index = 0;
    Vec2 cursor{};
    for (auto& child : self.children()) {
        auto& r = child.rect();
        Vec2 size = r.sizeDelta;
        Vec2 slot = Slot(index++, size, cursor);
        r.sizeDelta = size;
        r.anchorMin = r.anchorMax = {0, 1};
        // Slots count downwards but rects count upwards, hence the minus signs: padding 10 and 10,
        // slot (0, 0), size 100 by 40 and a centred pivot give (60, -30).
        r.anchoredPosition = {paddingLeft + slot.x + r.pivot.x * size.x,
                              -(paddingTop + slot.y) - (1 - r.pivot.y) * size.y};
    }
}

Vec2 GridLayout::Slot(std::size_t index, Vec2& childSize, Vec2&) const {
    childSize = cellSize;
    // Index 4 with 3 columns lands in column 1, row 1; columns must not be 0, as it divides.
    auto col = static_cast<float>(index % static_cast<std::size_t>(columns));
    auto row = static_cast<float>(index / static_cast<std::size_t>(columns));
    return {col * (cellSize.x + spacing.x), row * (cellSize.y + spacing.y)};
}

Vec2 RowLayout::Slot(std::size_t, Vec2& childSize, Vec2& cursor) const {
    Vec2 at = cursor;
    cursor.x += childSize.x + spacing.x;
    return at;
}

Vec2 ColumnLayout::Slot(std::size_t, Vec2& childSize, Vec2& cursor) const {
    Vec2 at = cursor;
    cursor.y += childSize.y + spacing.y;
    return at;
}

}  // namespace cr
