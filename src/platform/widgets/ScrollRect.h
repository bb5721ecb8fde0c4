#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace cr {

class GameObject;

// A scroll view: its own rectangle is the viewport that clips `content`, a child anchored to the
// viewport's top that grows downward. Drags move the content; released, it glides and slows.
class ScrollRect : public Component {
public:
    Ref<GameObject> content;
    bool vertical = true;
    bool horizontal = false;
    float decelerationRate = 0.135f;  // velocity kept after one second of gliding
    Vec2 velocity{};
    bool dragging = false;  // set by the back end

    // Moves the content by a drag or wheel delta in layout units (y up), clamped to its bounds.
    void ScrollBy(Vec2 delta);
    // 0 at the top, 1 at the bottom.
    float verticalPosition() const;
    void SetVerticalPosition(float t);
    // How far the content can move: content height minus viewport height, at least 0.
    float MaxScroll() const;

protected:
    void Update() override;
};

}  // namespace cr
