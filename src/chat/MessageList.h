#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

namespace cr {

class ScrollRect;

// The column of message objects in the chat panel: keeps its height that of the messages, so
// the scroll view can reach them all, and follows the newest one while the player is reading
// at the bottom.
class MessageList : public Component {
public:
    Ref<ScrollRect> scroll;
    float spacing = 0, padding = 0;

protected:
    void Update() override;
};

}  // namespace cr
