#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace cr {

// Places the live children of its object; re-runs whenever the list of children changes.
// Children are laid out from the top-left corner of the object's rectangle, in creation order.
class LayoutGroup : public Component {
public:
    float paddingLeft = 0, paddingTop = 0;
    Vec2 spacing{0, 0};

    void ArrangeIfChanged();
    void MarkChanged() { arrangedVersion_ = ~0u; }

protected:
    // Top-left corner of child number `index`, measured right and down from the object's
    // top-left corner; `cursor` starts at (0, 0) and carries what row and column layouts need.
    virtual Vec2 Slot(std::size_t index, Vec2& childSize, Vec2& cursor) const = 0;
    void OnEnable() override;
    void OnDisable() override;

private:
    unsigned arrangedVersion_ = ~0u;
};

// Rows of `columns` cells, each `cellSize` large, filled left to right, top to bottom.
class GridLayout final : public LayoutGroup {
public:
    Vec2 cellSize{200, 200};
    int columns = 3;

protected:
    Vec2 Slot(std::size_t index, Vec2& childSize, Vec2& cursor) const override;
};

// One row, left to right; each child keeps its own width.
class RowLayout final : public LayoutGroup {
protected:
    Vec2 Slot(std::size_t index, Vec2& childSize, Vec2& cursor) const override;
};

// One column, top to bottom; each child keeps its own height.
class ColumnLayout final : public LayoutGroup {
protected:
    Vec2 Slot(std::size_t index, Vec2& childSize, Vec2& cursor) const override;
};

}  // namespace cr
