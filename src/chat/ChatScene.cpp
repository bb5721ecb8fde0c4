#include "chat/ChatScene.h"

#include "chat/ChatPanel.h"
#include "chat/Message.h"
#include "chat/MessageList.h"
#include "online/Connector.h"
#include "online/OnlineWidgets.h"
#include "platform/LayoutGroup.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"
#include "ui/Language.h"

namespace cr {
namespace {

using namespace online_ui;

constexpr float kMessageWidth = 1000, kBubbleWidth = 860, kMessageBase = 124;
constexpr float kInputRow = 150, kSmileyCell = 112;
constexpr int kSmileyCount = 16, kSmileyColumns = 8;
constexpr struct {
    int seconds;
    const char* ru;
    const char* en;
} kBans[] = {
    {60, "1 мин", "1 min"},
    {600, "10 мин", "10 min"},
    {3600, "1 час", "1 hour"},
    {86400, "1 день", "1 day"},
};

Text& Line(GameObject& parent, std::string name, float size, TextAlign align, Color color,
           bool bold = false) {
    auto& text = parent.AddChild(std::move(name)).AddComponent<Text>();
    text.fontSize = ui::TextSize(parent, size);
    text.align = align;
    text.color = color;
    text.bold = bold;
    return text;
}

// A message: a bubble on the left or the right, the sender's pin and name over the text.
void BuildMessage(GameObject& object, bool right) {
    object.rect().sizeDelta = {kMessageWidth, kMessageBase};
    auto& message = object.AddComponent<Message>();

    GameObject& bubble = object.AddChild("Bubble");
    const float side = right ? 1.f : 0.f;
    bubble.rect().SetAnchors({side, 0}, {side, 1});
    bubble.rect().pivot = {side, 0.5f};
    bubble.rect().sizeDelta = {kBubbleWidth, 0};
    auto& image =
        bubble.AddComponent<Image>(right ? Color::Hex(0x33405E) : ui::kRaised, ui::kCardRadius);
    image.raycastTarget = true;
    bubble.AddComponent<Button>().AddListener([&message] { message.OpenProfil(); });

    GameObject& pin = bubble.AddChild("Pin");
    pin.rect().Place({0, 1}, {24, -20}, {72, 72}, {0, 1});
    // A calm disc until the sender's pin picture is known.
    message.userPin = pin.AddComponent<Image>(ui::kOutline, 36);

    message.nickname = Line(bubble, "Nickname", ui::kCardName, TextAlign::Left, ui::kText, true);
    message.nickname->rect().Place({0, 1}, {112, -20}, {560, 72}, {0, 1});
    message.nickname->wrap = false;
    message.timeMessage = Line(bubble, "Time", ui::kSmall, TextAlign::Right, ui::kTextSecondary);
    message.timeMessage->rect().Place({1, 1}, {-24, -20}, {140, 72}, {1, 1});
    message.message = Line(bubble, "Text", ui::kBody, TextAlign::TopLeft, ui::kText);
    message.message->rect().Place({0, 1}, {24, -104}, {kBubbleWidth - 48, 0}, {0, 1});
}

void BuildMessages(Connector& c, GameObject& panel) {
    GameObject& viewport = ui::Fill(panel, "Messages", 0, kInputRow, 0, 0);
    auto& scroll = viewport.AddComponent<ScrollRect>();
    GameObject& content = viewport.AddChild("Content");
    content.rect().SetAnchors({0, 1}, {1, 1});
    content.rect().pivot = {0.5f, 1};
    content.rect().sizeDelta = {0, 0};
    auto& column = content.AddComponent<ColumnLayout>();
    column.spacing = {0, ui::kGap};
    column.paddingLeft = (1080 - kMessageWidth) / 2;
    column.paddingTop = ui::kGap;
    auto& list = content.AddComponent<MessageList>();
    list.scroll = scroll;
    list.spacing = ui::kGap;
    list.padding = ui::kGap;
    scroll.content = content;

    c.spawnPointMessage = content;
    c.prefabLeftMessages = {"Message", [](GameObject& o) { BuildMessage(o, false); }};
    c.prefabRightMessages = {"Message", [](GameObject& o) { BuildMessage(o, true); }};
}

// The smiley tray above the line; each button appends its sprite tag.
GameObject& BuildSmileys(Connector& c, GameObject& panel) {
    GameObject& tray = panel.AddChild("Smileys");
    const float rows = kSmileyCount / kSmileyColumns;
    tray.rect().Place({0.5f, 0}, {0, kInputRow},
                      {kSmileyColumns * kSmileyCell + 48, rows * kSmileyCell + 48}, {0.5f, 0});
    auto& background = tray.AddComponent<Image>(ui::kRaised, ui::kPanelRadius);
    background.outlineColor = ui::kOutline;
    background.outlineWidth = 3;
    background.raycastTarget = true;
    GameObject& grid = ui::Fill(tray, "Grid", 24, 24, 24, 24);
    auto& layout = grid.AddComponent<GridLayout>();
    layout.cellSize = {kSmileyCell, kSmileyCell};
    layout.columns = kSmileyColumns;
    for (int i = 0; i < kSmileyCount; ++i) {
        GameObject& cell = grid.AddChild("Smiley" + std::to_string(i));
        cell.AddComponent<Image>(Color{0, 0, 0, 0}).raycastTarget = true;
        cell.AddComponent<Button>().AddListener([&c, i] { c.AddSmail(i); });
        auto& face = Line(cell, "Face", 64, TextAlign::Center, ui::kText);
        face.SetText("<sprite index=" + std::to_string(i) + ">");
        face.gameObject().rect().Stretch();
    }
    tray.SetActive(false);
    return tray;
}

void BuildInputRow(Connector& c, GameObject& panel, GameObject& tray) {
    GameObject& row = panel.AddChild("InputRow");
    row.rect().SetAnchors({0, 0}, {1, 0});
    row.rect().pivot = {0.5f, 0};
    row.rect().sizeDelta = {0, kInputRow};

    Button& smileys = ui::MakeButton(row, "SmileyButton", "", ui::ButtonStyle::Secondary);
    smileys.rect().Place({0, 0.5f}, {ui::kMargin, 0}, {110, 110}, {0, 0.5f});
    smileys.Label()->SetText("<sprite index=0>");
    smileys.AddListener([&tray] { tray.SetActive(!tray.activeSelf()); });

    GameObject& field = row.AddChild("Input");
    field.rect().Place({0, 0.5f}, {ui::kMargin + 110 + ui::kGap, 0}, {600, 110}, {0, 0.5f});
    auto& background = field.AddComponent<Image>(ui::kRaised, ui::kCardRadius);
    background.outlineColor = ui::kOutline;
    background.outlineWidth = 3;
    background.raycastTarget = true;
    auto& input = field.AddComponent<InputField>();
    input.fontSize = ui::TextSize(field, ui::kBody);
    input.placeholder = "…";
    c.message = input;

    Button& send = ui::MakeButton(row, "SendButton", "Send");
    send.rect().Place({1, 0.5f}, {-ui::kMargin, 0}, {226, 110}, {1, 0.5f});
    send.Label()->gameObject().AddComponent<Language>("Отправить", "Send");
    send.Label()->fontSize = ui::TextSize(field, ui::kSmall);
    send.AddListener([&c, &tray] {
        tray.SetActive(false);
        c.SendMessage();
    });
}

void BuildSignInCard(GameObject& section, std::function<void()> signIn) {
    GameObject& card = ui::Fill(section, "SignIn", 140, 560, 140, 460);
    card.AddComponent<Image>(ui::kPanel, ui::kPanelRadius);
    Caption(card, "Text", "Войдите в аккаунт, чтобы писать в чат", "Sign in to join the chat", 80,
            200, ui::kBody, ui::kTextSecondary);
    Action(card, "SignInButton", "Войти", "Sign in", 340, ui::ButtonStyle::Primary, 480)
        .AddListener(std::move(signIn));
}

// The number of messages since the chat was last left, on the Chat button's corner.
void BuildBadge(Connector& c, GameObject& chatButton) {
    GameObject& badge = chatButton.AddChild("MissedMessages");
    badge.rect().Place({0.5f, 1}, {56, -14}, {72, 48}, {0.5f, 1});
    badge.AddComponent<Image>(ui::kNegative, 24);
    auto& number = Line(badge, "Count", ui::kSmall, TextAlign::Center, ui::kText, true);
    number.gameObject().rect().Stretch();
    badge.SetActive(false);
    c.missedMessagesObj = badge;
    c.missedMessagesText = number;
}

void BuildBanButtons(Connector& c) {
    GameObject* moderation = c.panelModerationProfil.get();
    if (!moderation) return;
    Caption(*moderation, "BanLabel", "Заблокировать в чате", "Ban from the chat", 0, 60, ui::kSmall,
            ui::kTextSecondary);
    GameObject& row = moderation->AddChild("BanButtons");
    row.rect().Place({0.5f, 1}, {0, -80}, {4 * 200 + 3 * 16, 110}, {0.5f, 1});
    auto& layout = row.AddComponent<RowLayout>();
    layout.spacing = {16, 0};
    for (const auto& ban : kBans) {
        Button& button = ui::MakeButton(row, "Ban" + std::to_string(ban.seconds), ban.en,
                                        ui::ButtonStyle::Secondary, ui::kSmall);
        button.rect().sizeDelta = {200, 110};
        button.Label()->color = ui::kNegative;
        button.Label()->gameObject().AddComponent<Language>(ban.ru, ban.en);
        button.AddListener([&c, seconds = ban.seconds] { c.UserBanChat(seconds); });
    }
}

}  // namespace

void BuildChatSection(Connector& connector, GameObject& chatSection, GameObject& chatButton,
                      std::function<void()> signIn) {
    BuildSignInCard(chatSection, std::move(signIn));
    GameObject& panel = ui::Fill(chatSection, "ChatPanel");
    panel.AddComponent<Image>(ui::kBackgroundBottom);
    BuildMessages(connector, panel);
    GameObject& tray = BuildSmileys(connector, panel);
    BuildInputRow(connector, panel, tray);
    panel.AddComponent<ChatPanel>().connector = connector;
    panel.SetActive(false);
    connector.panelChat = panel;
    BuildBadge(connector, chatButton);
    BuildBanButtons(connector);
}

}  // namespace cr
