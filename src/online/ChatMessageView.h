#pragma once

#include "online/models/Chat.h"

namespace cr {

class Connector;

// What the hub client asks of a message object it puts into the chat panel; the chat's
// `Message` answers it, so the hub client needs nothing from the chat folder.
class ChatMessageView {
public:
    virtual ~ChatMessageView() = default;
    // Fills the object from a received record; `component` is where a tap reports to.
    virtual void AddMessage(const Chat& fildsChat, Connector& component) = 0;
};

}  // namespace cr
