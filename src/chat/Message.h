#pragma once

#include <cstdint>
#include <string>

#include "online/ChatMessageView.h"
#include "online/models/Chat.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace cr {

class Connector;
class Image;
class Text;

// One message object of the chat panel: the sender's pin and decorated name, the text and the
// local time it was shown. Tapping it opens the sender's profile.
class Message : public Component, public ChatMessageView {
public:
    Ref<Image> userPin;
    Ref<Text> nickname;  // empty in the template
    Ref<Text> message;
    Ref<Text> timeMessage;
    Ref<Connector> connector;
    Chat chatFilds;
    Vec2 rect{};
    bool rectBoolean = false;

    void AddMessage(const Chat& fildsChat, Connector& component) override;
    // Grows the object once by the height its text took.
    void RectMessage();
    void OpenProfil();

    // The sender's name with the colour and rank marks of their status at Unix time `now`.
    static std::string NicknameText(const Chat& chat, std::int64_t now);
    // "{0}:{1}": hour and minute without leading zeros (9:5).
    static std::string TimeText(int hour, int minute);

protected:
    void OnEnable() override;

private:
    Routine GrowAfterLayout();
};

}  // namespace cr
