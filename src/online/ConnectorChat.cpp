// Connector: what the hub tells a player about the chat. The chat room itself comes with the
// chat screen.
#include "online/Connector.h"
#include "platform/GameObject.h"
#include "platform/widgets/Text.h"

namespace cr {

void Connector::GetMessage(Chat) {}

// A ban notice, as the hub words it.
void Connector::UserChatBan(const std::string& message) {
    ShowMessage(message);
}

// The hub's text ends in the seconds the player must still wait.
void Connector::ErrorSendMessage(const std::string& errorMessage) {
    ShowMessage(errorMessage + " секунд!");
}

}  // namespace cr
