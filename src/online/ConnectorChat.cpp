// Connector: what the hub tells a player about the chat. The chat room itself comes with the
// chat screen.
#include "online/Connector.h"
#include "platform/GameObject.h"
#include "platform/widgets/Text.h"

namespace cr {

void Connector::GetMessage(Chat) {}

// A ban notice, as the hub words it.
void Connector::UserChatBan(const std::string& message) {
    if (errorText) errorText->SetText(message);
    if (errorPanel) errorPanel->SetActive(true);
}

// The hub's text ends in the seconds the player must still wait.
void Connector::ErrorSendMessage(const std::string& errorMessage) {
    if (errorText) errorText->SetText(errorMessage + " секунд!");
    if (errorPanel) errorPanel->SetActive(true);
}

}  // namespace cr
