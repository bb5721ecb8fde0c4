#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

namespace cr {

class Connector;

// On the chat panel: leaving the chat, however it is hidden, resets the missed-messages count.
class ChatPanel : public Component {
public:
    Ref<Connector> connector;

protected:
    void OnDisable() override;
};

}  // namespace cr
