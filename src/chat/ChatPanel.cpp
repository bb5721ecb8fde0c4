#include "chat/ChatPanel.h"

#include "online/Connector.h"

namespace cr {

void ChatPanel::OnDisable() {
    if (connector) connector->OnDisableChat();
}

}  // namespace cr
