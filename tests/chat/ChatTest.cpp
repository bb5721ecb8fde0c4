// The chat in the main scene against a scripted hub at the HubConnection seam.
#include <gtest/gtest.h>

#include "chat/Message.h"
#include "online/BadgeLists.h"
#include "online/Connector.h"
#include "online/FakeHub.h"
#include "online/OnlineFixture.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"

namespace cr {
namespace {

using test::Args;
using test::FakeHub;

const std::string kChat = "/Canvas/Center/Chat/ChatPanel/";
const std::string kBadge = "/Canvas/BottomBar/ChatButton/MissedMessages";
const std::string kUserProfil = "/Canvas/Modals/UserProfil";

std::string StatusText(bool moderation, bool administration = false, std::int64_t vip = 0,
                       std::int64_t superVip = 0) {
    // The parameters start with moderation because the tests vary it most often, while Status
    // takes the two VIP times first.
    return Status{vip, superVip, moderation, administration}.ToJson().dump();
}

// Builds the record the hub sends after a login. Pin, Stripe and Status are JSON kept as text
// inside the record, so they are quoted strings here and not nested objects.
User MakeUser(int id, const std::string& name, bool moderator = false) {
    User user;
    user.Mail = name + "@example.com";
    // Differs from the password typed in LogIn, so a test can tell which of the two a later
    // request carries.
    user.Password = "session-" + name;
    user.Kod = 1;
    user.Id = id;
    user.Nicename = name;
    user.Pin = R"([{"IdPin":2,"OpenPin":true,"Requirements":0,"QuantityRequirements":0}])";
    user.ActivePin = 2;
    user.Stripe = "[]";
    user.Status = StatusText(moderator);
    user.Xp = 1500;
    user.OpenCases = 12;
    return user;
}

Chat From(const User& sender, const std::string& text) {
    Chat chat(sender);
    chat.Messages = text;
    return chat;
}

class ChatTest : public test::OnlineFixture {
protected:
    // The fake is plugged in before any frame runs. The hub member is already constructed when
    // this body executes.
    ChatTest() { connector->hubLinks = hub.Factory(); }

    // Goes through the login form and then plays the hub's answer with the given record. The order
    // matters: the scene needs a frame before the form is used, and the answer comes only after
    // the login has had 5.1 seconds of frames.
    void LogIn(const User& user) {
        Frame();
        StartLogin(*user.Mail, "secret12");
        Frames(5.1);
        hub.Invoke("SuccessfulAuthorization", Args({user.ToJson()}));
        Frame();
        // Drops the calls made by the login itself, so SentTo in a test sees just what the test
        // caused.
        hub.ClearSent();
    }
    void OpenChatSection() { Click("/Canvas/BottomBar/ChatButton"); }
    // Plays a line coming from the hub. The frame afterwards lets the scene take it in before the
    // test looks at the list.
    void Receive(const Chat& chat) {
        hub.Invoke("GetMessage", Args({chat.ToJson()}));
        Frame();
    }
    void Type(const std::string& text) { At<InputField>(kChat + "InputRow/Input").SetText(text); }
    void PressSend() { Click(kChat + "InputRow/SendButton"); }
    // Uses at(), so an index past the list throws and fails the test instead of reading out of
    // bounds.
    GameObject& Shown(std::size_t i) { return *connector->listMessage.at(i); }
    std::string TextOf(std::size_t i) {
        return Shown(i).GetComponent<cr::Message>()->message->text();
    }

    FakeHub hub;
    User me = MakeUser(7, "Pyotr");
};

TEST_F(ChatTest, OpeningTheChatShowsThePanelOnlyToAPlayerWhoIsOnline) {
    Frame();
    OpenChatSection();
    EXPECT_FALSE(At(kChat).activeInHierarchy());
    EXPECT_TRUE(At("/Canvas/Center/Chat/SignIn").activeInHierarchy());
    Click("/Canvas/Center/Chat/SignIn/SignInButton");
    EXPECT_TRUE(At("/Canvas/Center/Profile/Registration").activeInHierarchy());

    LogIn(me);
    OpenChatSection();
    EXPECT_TRUE(At(kChat).activeInHierarchy());
}

TEST_F(ChatTest, ALineNeedsTwoCharactersBesidesSpacesAndGoesAsTypedWithTheSendersProfile) {
    LogIn(me);
    OpenChatSection();
    // The Cyrillic single letter takes two bytes in UTF-8 and must still be refused, so the rule
    // counts characters, not bytes. "a b" passes with two letters around a space, and " hi " must
    // reach the hub with its outer spaces intact.
    struct Case {
        std::string typed;
        bool sent;
    } cases[] = {
        {"a", false},  {"  a   ", false}, {"я", false}, {"", false},
        {"a b", true}, {" hi ", true},    {"да", true},
    };
    for (const auto& c : cases) {
        hub.ClearSent();
        Type(c.typed);
        PressSend();
        // The field is emptied whether or not the line was sent.
        EXPECT_EQ(At<InputField>(kChat + "InputRow/Input").text(), "") << c.typed;
        auto sent = hub.SentTo("SendMessage");
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u) << c.typed;
        if (!c.sent) continue;
        const Json& chat = sent[0][0];
        EXPECT_EQ(chat["Messages"], c.typed);
        EXPECT_EQ(chat["Id"], 7);
        EXPECT_EQ(chat["Nicename"], "Pyotr");
        EXPECT_EQ(chat["OpenCases"], 12);
        EXPECT_EQ(chat["Xp"], 1500);
        EXPECT_TRUE(chat["ConnectionId"].is_null());
        // The profile travels twice, as JSON text and as parsed values, and the two forms have to
        // agree.
        EXPECT_EQ(Json::parse(chat["Pin"].get<std::string>()), chat["Pins"]);
        EXPECT_EQ(Json::parse(chat["Status"].get<std::string>()), chat["UserStatus"]);
        EXPECT_EQ(chat["Pins"][0]["IdPin"], 2);
    }
    EXPECT_TRUE(connector->listMessage.empty()) << "the own line waits for the hub";
}

TEST_F(ChatTest, SmileysAreAppendedAsSpriteTags) {
    LogIn(me);
    OpenChatSection();
    Type("hi ");
    Click(kChat + "InputRow/SmileyButton");
    Click(kChat + "Smileys/Grid/Smiley3");
    Click(kChat + "Smileys/Grid/Smiley15");
    EXPECT_EQ(At<InputField>(kChat + "InputRow/Input").text(),
              "hi <sprite index=3><sprite index=15>");
    PressSend();
    EXPECT_EQ(hub.SentTo("SendMessage").at(0)[0]["Messages"],
              "hi <sprite index=3><sprite index=15>");
    EXPECT_FALSE(At(kChat + "Smileys").activeSelf()) << "sending closes the tray";
}

TEST_F(ChatTest, MessagesAlternateSidesAndTheFiftySecondPushesOutTheFirst) {
    LogIn(me);
    OpenChatSection();
    for (int i = 1; i <= 52; ++i) Receive(From(me, "line " + std::to_string(i)));
    ASSERT_EQ(connector->listMessage.size(), Connector::kMaxMessages);
    EXPECT_EQ(At(kChat + "Messages/Content").childCount(), Connector::kMaxMessages);
    EXPECT_EQ(TextOf(0), "line 2");
    EXPECT_EQ(TextOf(50), "line 52");
    // Line 1 took the left, so the even lines are on the right, whoever sent them.
    auto side = [&](std::size_t i) { return Shown(i).FindChild("Bubble")->rect().anchorMin.x; };
    EXPECT_EQ(side(0), 1.f);
    EXPECT_EQ(side(1), 0.f);
    EXPECT_EQ(side(50), 1.f);
}

TEST_F(ChatTest, TheBadgeCountsEveryMessageUntilTheChatIsLeft) {
    LogIn(me);
    EXPECT_FALSE(At(kBadge).activeSelf());
    // 98 is the last count shown as a number; the next message turns the label into "99+", while
    // missedMessages itself goes on counting.
    for (int i = 1; i <= 98; ++i) Receive(From(me, "m"));
    EXPECT_TRUE(At(kBadge).activeSelf());
    EXPECT_EQ(TextAt(kBadge + "/Count"), "98");
    Receive(From(me, "m"));
    EXPECT_EQ(TextAt(kBadge + "/Count"), "99+");

    OpenChatSection();
    Receive(From(me, "read while open"));
    // 98 + 1 + 1: opening the chat does not reset the counter, only leaving it for another section
    // does.
    EXPECT_EQ(connector->missedMessages, 100) << "counted while the panel is open too";
    Click("/Canvas/BottomBar/CasesButton");
    EXPECT_EQ(connector->missedMessages, 0);
    EXPECT_FALSE(At(kBadge).activeSelf());
    Receive(From(me, "m"));
    EXPECT_EQ(TextAt(kBadge + "/Count"), "1");
}

TEST_F(ChatTest, AMessageShowsTheDecoratedNameTheTextAndGrowsOnceByItsText) {
    LogIn(me);
    OpenChatSection();
    User admin = MakeUser(9, "Olga");
    admin.Status = StatusText(false, true);
    // 200 characters are enough to wrap, which makes the growth of the entry measurable.
    Receive(From(admin, std::string(200, 'x')));
    cr::Message& shown = *Shown(0).GetComponent<cr::Message>();
    EXPECT_EQ(shown.nickname->text(),
              R"(<color="red">Olga</color> <sprite="Status" index=2> <sprite="Status" index=3>)");
    EXPECT_EQ(shown.chatFilds.Id, 9);
    ASSERT_NE(connector->FindPin(admin.ActivePin), nullptr);
    // The picture is looked up by the pin id in the sender's record, so the test first makes sure
    // that the id is known to the connector.
    EXPECT_EQ(shown.userPin->sprite, connector->FindPin(admin.ActivePin)->spritePin);
    EXPECT_FALSE(shown.timeMessage->text().empty());

    // The height before growth is kept in the component's own rect value, which is a separate
    // thing from the rect() of the game object compared below.
    const float base = shown.rect.y;
    const float text = shown.message->rect().Size().y;
    EXPECT_GT(text, 2 * shown.message->fontSize) << "200 characters take several lines";
    EXPECT_EQ(Shown(0).rect().sizeDelta.y, base) << "not before the text is laid out";
    Frames(0.1);
    EXPECT_TRUE(shown.rectBoolean);
    EXPECT_EQ(Shown(0).rect().sizeDelta.y, base + text);
    // Hiding and showing the entry again gives it a second chance to grow. Without the rectBoolean
    // flag holding, the text height could be added twice.
    Click("/Canvas/BottomBar/CasesButton");
    OpenChatSection();
    Frames(0.1);
    EXPECT_EQ(Shown(0).rect().sizeDelta.y, base + text) << "grows only once";
}

TEST_F(ChatTest, NamesAreDecoratedByTheFirstRankThatHoldsAndMarkedByEvery) {
    // A fixed time is passed in, so the VIP limits can be tested to the second: now + 1 still
    // counts, while a limit equal to now has run out.
    const std::int64_t now = 1'800'000'000;
    const std::string mod = R"( <sprite="Status" index=0>)", vip = R"( <sprite="Status" index=1>)",
                      admin = R"( <sprite="Status" index=2> <sprite="Status" index=3>)";
    // The colour comes from the first rank that holds, in the order administrator, moderator, VIP,
    // super VIP. The marks add up instead: the first row is red but carries the marks of all three
    // of its ranks, and a player with both VIP kinds gets the same VIP mark twice. Damaged status
    // text leaves the bare name.
    struct Case {
        std::string status;
        std::string expected;
    } cases[] = {
        {StatusText(true, true, now + 60), R"(<color="red">Ann</color>)" + admin + mod + vip},
        {StatusText(true), "<color=#55FF55FF>Ann</color>" + mod},
        {StatusText(false, false, now + 1), "<color=#FFDF00>Ann</color>" + vip},
        {StatusText(false, false, now), "Ann"},
        {StatusText(false, false, 0, now + 1), "<color=#0027FF>Ann</color>" + vip},
        {StatusText(true, false, now + 1, now + 1),
         "<color=#55FF55FF>Ann</color>" + mod + vip + vip},
        {StatusText(false), "Ann"},
        {"", "Ann"},
        {"{damaged", "Ann"},
    };
    for (const auto& c : cases) {
        Chat chat;
        chat.Nicename = "Ann";
        if (!c.status.empty()) chat.Status = c.status;
        EXPECT_EQ(cr::Message::NicknameText(chat, now), c.expected) << c.status;
    }
    // Hours and minutes are not padded with zeros, so seven past two in the afternoon is "14:7".
    EXPECT_EQ(cr::Message::TimeText(14, 7), "14:7");
    EXPECT_EQ(cr::Message::TimeText(9, 5), "9:5");
    EXPECT_EQ(cr::Message::TimeText(0, 0), "0:0");
}

TEST_F(ChatTest, AModeratorOpensASendersProfileAndBansWithOwnCredentials) {
    LogIn(MakeUser(7, "Pyotr", true));
    OpenChatSection();
    Receive(From(MakeUser(9, "Olga"), "hello"));
    EXPECT_TRUE(Shown(0).FindChild("Bubble")->GetComponent<Button>()->Click());
    EXPECT_TRUE(At(kUserProfil).activeSelf());
    EXPECT_EQ(connector->userChatInfo.Id, 9);
    ASSERT_TRUE(At(kUserProfil + "/Panel/Moderation").activeInHierarchy());
    Click(kUserProfil + "/Panel/Moderation/BanButtons/Ban600");
    auto bans = hub.SentTo("UserChatBan");
    ASSERT_EQ(bans.size(), 1u);
    // Comparing the dumped text pins the field names, their order and the number types at once.
    // Mail and Password are those of the logged-in moderator, UserBanId is the sender of the
    // opened line, and 600 comes from the button pressed.
    EXPECT_EQ(
        bans[0].dump(),
        R"([{"Mail":"Pyotr@example.com","Password":"session-Pyotr","UserBanId":9,"SecondsBan":600}])");
}

TEST_F(ChatTest, APlayerWhoIsNoModeratorSeesNoBanControlsEvenOnAModerator) {
    LogIn(me);
    OpenChatSection();
    // The sender is a moderator and the viewer is not, so controls that followed the status of the
    // opened profile would show up here.
    Receive(From(MakeUser(9, "Olga", true), "I moderate"));
    EXPECT_TRUE(Shown(0).FindChild("Bubble")->GetComponent<Button>()->Click());
    EXPECT_TRUE(At(kUserProfil).activeSelf());
    EXPECT_FALSE(At(kUserProfil + "/Panel/Moderation").activeInHierarchy());
}

TEST_F(ChatTest, TheHubsNoticesShowInTheMessageBox) {
    LogIn(me);
    hub.Invoke("UserChatBan", Args({"Модератор заблокировал вас"}));
    Frame();
    EXPECT_EQ(Message(), "Модератор заблокировал вас");
    // For this call the hub's text ends in a number and the client adds the word for seconds; the
    // ban notice above is shown as it came.
    hub.Invoke("ErrorSendMessage", Args({"Подождите 5"}));
    Frame();
    EXPECT_EQ(Message(), "Подождите 5 секунд!");
}

}  // namespace
}  // namespace cr
