#pragma once

#include "platform/Component.h"

namespace cr {

// Clears what a screen was given each time its object is hidden, so showing it again starts
// afresh. With `transformChild`, every direct child of its object goes; otherwise every child
// of its child "Content" goes, "Content" shrinks back to one row, and its "ToSellDrop"
// children are hidden.
class ChildDestroy : public Component {
public:
    static constexpr float kContentHeight = 240;

    bool transformChild = false;

protected:
    void OnDisable() override;
};

}  // namespace cr
