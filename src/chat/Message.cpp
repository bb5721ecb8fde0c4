/*
 * Fills one chat message object and fits its size to its text. AddMessage stores the chat record,
 * sets the pin, name, text and time, reckons the label's height and takes the object's current
 * size as the base. A routine started on enabling waits briefly and calls RectMessage, which adds
 * the label's height to that base and has the parent column laid out again. AddMessage has to run
 * before that delayed step, which reads what it leaves behind; rectBoolean keeps the growth from
 * happening twice.
 */
#include "chat/Message.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "online/Connector.h"
#include "platform/GameObject.h"
#include "platform/LayoutGroup.h"
#include "platform/Services.h"
#include "platform/Utf8.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace cr {
namespace {

std::int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// How tall the wrapped text will be: the text widgets lay out only when drawn, so the height
// is reckoned from the characters (a smiley is about as wide as two).
float WrappedHeight(const Text& label, float width) {
    const std::string& text = label.text();
    float characters = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 8, "<sprite ") == 0) {
            // A tag without its closing bracket is counted character by character like plain text.
            if (auto close = text.find('>', i); close != std::string::npos) {
                characters += 2;
                i = close + 1;
                continue;
            }
        }
        // UTF-8 continuation bytes (binary 10xxxxxx) are skipped, so a two-byte Cyrillic letter
        // counts once.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) characters += 1;
        ++i;
    }
    // At font size 25 a character counts as 14 wide, so a width of 300 holds 21 of them; 45
    // characters then need 3 lines, 97.5 high. The lower bound of 1 avoids dividing by zero on a
    // very narrow label, and the one below gives empty text one line.
    const float perLine = std::max(1.f, std::floor(width / (label.fontSize * 0.56f)));
    const float lines = std::max(1.f, std::ceil(characters / perLine));
    return lines * label.fontSize * 1.3f;
}

}  // namespace

std::string Message::NicknameText(const Chat& chat, std::int64_t now) {
    const std::string name = chat.Nicename.value_or("");
    const Status status = chat.UserStatus().value_or(Status{});
    std::string label;
    // The label is empty until the first status that applies writes the name in its colour; later
    // ones only add marks. A moderator with running VIP keeps the moderator colour and shows marks
    // 0 and 1.
    auto unwritten = [&] { return Utf8Length(label) <= 1; };
    auto write = [&](const char* colorTag) { label = colorTag + name + "</color>"; };
    if (status.Administration) {
        write("<color=\"red\">");
        label += " <sprite=\"Status\" index=2> <sprite=\"Status\" index=3>";
    }
    if (status.Moderation) {
        if (unwritten()) write("<color=#55FF55FF>");
        label += " <sprite=\"Status\" index=0>";
    }
    // Vip and SuperVip are end times in Unix seconds; at the very second of the end the status no
    // longer counts.
    if (now < status.Vip) {
        if (unwritten()) write("<color=#FFDF00>");
        label += " <sprite=\"Status\" index=1>";
    }
    if (now < status.SuperVip) {
        if (unwritten()) write("<color=#0027FF>");
        label += " <sprite=\"Status\" index=1>";
    }
    if (unwritten()) label = name;
    return label;
}

std::string Message::TimeText(int hour, int minute) {
    return std::to_string(hour) + ":" + std::to_string(minute);
}

void Message::AddMessage(const Chat& fildsChat, Connector& component) {
    connector = component;
    chatFilds = fildsChat;
    // A pin the game does not know keeps the template's empty disc.
    if (userPin) {
        if (const GPin* pin = component.FindPin(fildsChat.ActivePin)) {
            userPin->sprite = pin->spritePin;
            userPin->color = Color{1, 1, 1, 1};
            userPin->cornerRadius = 0;
        }
    }
    services().log.Debug("AddMessage     " + std::to_string(fildsChat.ActivePin));
    if (nickname) nickname->SetText(NicknameText(fildsChat, UnixNow()));
    if (message) {
        message->SetText(fildsChat.Messages.value_or(""));
        RectTransform& label = message->rect();
        // This has to follow SetText, because the height is reckoned from the text the label
        // holds.
        label.sizeDelta.y = WrappedHeight(*message, label.Size().x);
    }
    // The base size for RectMessage, taken before the text's height is added.
    rect = gameObject().rect().sizeDelta;
    if (timeMessage) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        timeMessage->SetText(TimeText(local.tm_hour, local.tm_min));
    }
}

void Message::OnEnable() {
    if (!rectBoolean) StartRoutine(GrowAfterLayout());
}

Routine Message::GrowAfterLayout() {
    // The label height and base size are read only after this wait, so AddMessage may run just
    // after the object is enabled.
    co_await Wait(0.05);
    RectMessage();
}

void Message::RectMessage() {
    if (rectBoolean) return;
    const float textHeight = message ? message->rect().Size().y : 0;
    // A base height of 80 with a label 65 high gives an object 145 high.
    gameObject().rect().sizeDelta = {rect.x, rect.y + textHeight};
    rect = gameObject().rect().sizeDelta;
    rectBoolean = true;
    // The column places its messages by their heights.
    if (auto* parent = gameObject().parent())
        if (auto* column = parent->GetComponent<LayoutGroup>()) column->MarkChanged();
}

void Message::OpenProfil() {
    if (connector) connector->OpenProfilChat(chatFilds);
}

}  // namespace cr
