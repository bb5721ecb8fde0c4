// Connector: the global chat room — sending, receiving into the chat panel, the missed-messages
// badge, the moderator's bans and what the hub tells a player about the chat.
#include <algorithm>

#include "online/ChatMessageView.h"
#include "online/Connector.h"
#include "online/models/BanChat.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Utf8.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"

namespace cr {

void Connector::OpenChat() {
    const bool online = Online();
    if (panelChat) panelChat->SetActive(online);
    if (panelRegistration) panelRegistration->SetActive(!online);
}

void Connector::SendMessage() {
    if (!message) return;
    std::string typed = message->text();
    std::string letters = typed;
    std::erase(letters, ' ');
    message->SetText("");
    if (Utf8Length(letters) < 2 || !myDateInfo) return;

    const User& me = *myDateInfo;
    Chat chat = Chat::Of(me, me);
    // The badge lists and ranks as their parsed forms write them.
    chat.SetUserStatus(me.UserStatus());
    chat.SetPins(me.Pins());
    chat.SetStripes(me.Stripes());
    chat.Messages = std::move(typed);
    // Shown when the hub sends it back to everyone.
    SendToHub("SendMessage", chat.ToJson());
}

void Connector::AddSmail(int idSmail) {
    if (message)
        message->SetText(message->text() + "<sprite index=" + std::to_string(idSmail) + ">");
}

void Connector::GetMessage(Chat chat) {
    const Template& prefab = leftAndRightMessage ? prefabRightMessages : prefabLeftMessages;
    if (prefab && spawnPointMessage) {
        GameObject& copy = scene().Instantiate(prefab, *spawnPointMessage);
        if (auto* filled = copy.GetComponent<ChatMessageView>()) filled->AddMessage(chat, *this);
        // Pushed out ones may already be gone with the scene.
        std::erase_if(listMessage, [](const Ref<GameObject>& m) { return !m; });
        if (listMessage.size() >= kMaxMessages) {
            scene().Destroy(*listMessage.front());
            listMessage.erase(listMessage.begin());
        }
        listMessage.emplace_back(copy);
    }
    leftAndRightMessage = !leftAndRightMessage;
    ++missedMessages;
    AddMissedMessages();
}

void Connector::AddMissedMessages() {
    if (missedMessagesObj) missedMessagesObj->SetActive(missedMessages > 0);
    if (missedMessagesText && missedMessages > 0)
        missedMessagesText->SetText(missedMessages >= 99 ? "99+" : std::to_string(missedMessages));
}

void Connector::OnDisableChat() {
    missedMessages = 0;
    AddMissedMessages();
}

void Connector::UserBanChat(int secondsBan) {
    if (!myDateInfo) return;
    BanChat ban;
    ban.Mail = myDateInfo->Mail;
    ban.Password = myDateInfo->Password;
    ban.UserBanId = userChatInfo.Id;
    ban.SecondsBan = secondsBan;
    services().log.Debug("UserBanChat " + std::to_string(ban.UserBanId));
    SendToHub("UserChatBan", ban.ToJson());
}

// A ban notice, as the hub words it.
void Connector::UserChatBan(const std::string& notice) {
    ShowMessage(notice);
}

// The hub's text ends in the seconds the player must still wait.
void Connector::ErrorSendMessage(const std::string& errorMessage) {
    ShowMessage(errorMessage + " секунд!");
}

}  // namespace cr
