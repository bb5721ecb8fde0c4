// The hub client of the game in the main scene, against a scripted hub at the HubConnection seam
// (and, where the point is that no hub runs, against nothing at all).
#include "online/Connector.h"

#include <gtest/gtest.h>

#include <cmath>

#include "items/Coins.h"
#include "online/FakeHub.h"
#include "online/HubProcess.h"
#include "online/OnlineFixture.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/hub/HubConnection.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "scene/MainScene.h"

namespace cr {
namespace {

using test::Args;
using test::FakeHub;
using test::kConfirm;
using test::kLogin;
using test::kProfil;

// Builds the record the hub sends after a login. A Kod of 1 marks a confirmed address, and Pin,
// Stripe and Status are JSON held as text. The password differs from the "secret1" typed into the
// form, so a sent request shows which of the two it carries.
User MakeUser(int kod = 0, int xp = 0) {
    User user;
    user.Mail = "pyotr@example.com";
    user.Password = "session-credential";
    user.Kod = kod;
    user.Id = 7;
    user.Nicename = "Пётр";
    user.Pin = "[]";
    user.Stripe = "[]";
    user.Status = R"({"Vip":0,"SuperVip":0,"Moderation":false,"Administration":false})";
    user.Xp = xp;
    return user;
}

// Puts the scripted hub behind the connector of the shared fixture, so a test plays both sides: it
// works the game's screens and then answers as the hub. After an answer the tests run a frame
// before they check its effect.
class ConnectorTest : public test::OnlineFixture {
protected:
    // The member already exists when the constructor body runs, so the factory can refer to it,
    // and it is in place before the first frame of any test.
    ConnectorTest() { connector->hubLinks = hub.Factory(); }

    // Hides the version of the base class to add defaults; the arguments are passed on unchanged.
    void StartLogin(const std::string& mail = "pyotr@example.com",
                    const std::string& password = "secret1", bool remember = false) {
        OnlineFixture::StartLogin(mail, password, remember);
    }
    // Runs a whole login: the request leaves about five seconds after the tap, so the answer is
    // played after 5.1 s. The scripted hub accepts whatever was typed and the given record decides
    // what the profile shows.
    void LogIn(const User& user) {
        Click("/Canvas/BottomBar/ProfileButton");
        StartLogin();
        Frames(5.1);
        hub.Invoke("SuccessfulAuthorization", Args({user.ToJson()}));
        Frame();
    }

    FakeHub hub;
};

TEST_F(ConnectorTest, LoginWithNoHubRunningSaysTheServerDoesNotAnswerFiveSecondsLater) {
    connector->hubLinks = {};  // the real client, towards a port where nothing listens
    connector->serverUrl = "http://127.0.0.1:" + std::to_string(test::FreeLoopbackPort()) + "/hub";
    Frame();
    StartLogin();
    EXPECT_TRUE(Working());
    EXPECT_EQ(TextAt("/Canvas/Modals/Working/Caption"), "Authorization!");
    // The two waits enclose the five-second mark: after 4.9 s the game still works, after 5.1 s it
    // has given up and shows the message.
    Frames(4.9);
    EXPECT_TRUE(Working());
    EXPECT_FALSE(Shown("/Canvas/Modals/Message"));
    Frames(0.2);
    EXPECT_FALSE(Working());
    EXPECT_TRUE(Shown("/Canvas/Modals/Message"));
    EXPECT_EQ(Message(), "Сервер не отвечает!");

    // Registration meets the same silent port but has a caption and a failure text of its own, so
    // the two paths must not share one message.
    connector->Registration();
    EXPECT_EQ(TextAt("/Canvas/Modals/Working/Caption"), "Registration!");
    Frames(5.1);
    EXPECT_EQ(Message(), "Не удалось подключиться к серверу!");
    EXPECT_FALSE(Working());
}

TEST_F(ConnectorTest, LoginSendsTheFormRemembersItAndOpensTheProfile) {
    Frame();
    int raised = 0;
    // Despite its name this list is raised by a login as well; the count proves it happens once.
    connector->ActionOnSuccessfulRegistration.push_back([&] { ++raised; });
    StartLogin("pyotr@example.com", "secret1", true);
    Frames(5.1);
    // A fresh connection first reports the game version and then sends the login. The size is
    // asserted because the entries are indexed right after.
    ASSERT_EQ(hub.Calls().size(), 2u);
    EXPECT_EQ(hub.Calls()[0].method, "OnConnected");
    EXPECT_EQ(hub.Calls()[0].arguments, Args({"1.0.0"}));
    EXPECT_EQ(hub.Calls()[1].method, "Authorization");
    EXPECT_EQ(hub.Calls()[1].arguments.dump(),
              R"([{"Mail":"pyotr@example.com","Password":"secret1"}])");
    // The login is stored by the time the request is out, before the hub has judged it.
    EXPECT_EQ(services->prefs().GetString("Mail"), "pyotr@example.com");
    EXPECT_EQ(services->prefs().GetString("Password"), "secret1");
    EXPECT_TRUE(services->prefs().GetBool("Rememble"));
    EXPECT_TRUE(Working()) << "waits for the hub's answer";

    // 2500 experience makes level 2500 / 1000 + 1 = 3, with 500 of the next 1000 filled in the
    // bar.
    hub.Invoke("SuccessfulAuthorization", Args({MakeUser(1, 2500).ToJson()}));
    Frame();
    EXPECT_FALSE(Working());
    EXPECT_EQ(raised, 1);
    ASSERT_TRUE(connector->Online());
    EXPECT_EQ(connector->myDateInfo->Id, 7);
    EXPECT_TRUE(At("/Canvas/Center/Profile/Profil").activeSelf());
    EXPECT_FALSE(At("/Canvas/Center/Profile/Registration").activeSelf());
    EXPECT_EQ(TextAt(kProfil + "Nickname"), "Пётр");
    EXPECT_EQ(TextAt(kProfil + "Level"), "Lvl: 3");
    EXPECT_EQ(TextAt(kProfil + "Xp"), "500/1000");
    EXPECT_EQ(At<Slider>(kProfil + "Experience").value(), 500);
    // Kod 1 with the login: the address counts as confirmed at once.
    EXPECT_FALSE(At(kProfil + "ConfirmEmailButton").activeSelf());
    EXPECT_TRUE(At(kProfil + "EmailConfirmed").activeSelf());
}

TEST_F(ConnectorTest, AnUnconfirmedLoginKeepsOfferingTheConfirmation) {
    Frame();
    // A Kod of 2 is neither 0 nor 1 and must still count as unconfirmed.
    LogIn(MakeUser(2));
    EXPECT_TRUE(At(kProfil + "ConfirmEmailButton").activeSelf());
    EXPECT_FALSE(At(kProfil + "EmailConfirmed").activeSelf());
}

TEST_F(ConnectorTest, ARefusedLoginStillLeavesTheRememberedLogin) {
    Frame();
    StartLogin("pyotr@example.com", "wrong", true);
    Frames(5.1);
    hub.Invoke("ErrorAuthorization", Args({3}));
    Frame();
    EXPECT_EQ(Message(), "Не правельный пароль!");
    EXPECT_FALSE(Working());
    // The login was stored when it was sent, and a refusal does not undo that: the wrong password
    // is what fills the form next time.
    EXPECT_EQ(services->prefs().GetString("Password"), "wrong");
    EXPECT_TRUE(services->prefs().GetBool("Rememble"));
    EXPECT_FALSE(connector->myDateInfo);
}

TEST_F(ConnectorTest, TheRememberedLoginFillsTheFormAtStartAndSendsNothing) {
    // The values have to be stored before the first frame, because that is when the connector
    // fills the form from them.
    services->prefs().SetString("Mail", "kept@example.com");
    services->prefs().SetString("Password", "kept-secret");
    services->prefs().SetBool("Rememble", true);
    Frame();
    EXPECT_EQ(At<InputField>(kLogin + "Mail").text(), "kept@example.com");
    EXPECT_EQ(At<InputField>(kLogin + "Password").text(), "kept-secret");
    EXPECT_TRUE(At<Toggle>(kLogin + "Remember").isOn());
    // A filled form alone must not open a connection; one second of frames gives it the chance to.
    Frames(1);
    EXPECT_EQ(hub.Connections(), 0);
}

// Walks through the codes each error handler knows plus one it does not. An unknown registration
// code leaves the working panel up, while the other three handlers take it down for any code
// listed here.
TEST_F(ConnectorTest, ErrorCodesMapToTheirMessages) {
    struct Case {
        const char* method;
        int code;
        const char* message;  // nullptr: no message, the previous text stays
        bool working_after;
    };
    const Case cases[] = {
        {"ErrorRegistration", 0, "Не верный Email!", false},
        {"ErrorRegistration", 1, "Слишком короткий пароль!", false},
        {"ErrorRegistration", 2, "Пароли не совпадают!", false},
        {"ErrorRegistration", 3, "Пользователь с такие Emal уже зарегистрирован!", false},
        {"ErrorRegistration", 4, "Пользователь с такие Nicename уже зарегистрирован!", false},
        {"ErrorRegistration", 5, "Вы ввели не коректный Email!", false},
        {"ErrorRegistration", 6, nullptr, true},
        {"ErrorAuthorization", 0, "Не верный Email!", false},
        {"ErrorAuthorization", 1, "Не верный пароль!", false},
        {"ErrorAuthorization", 2, "Пользователь с таким Email не найден!", false},
        {"ErrorAuthorization", 3, "Не правельный пароль!", false},
        {"ErrorAuthorization", 4, nullptr, false},
        {"ErrorEmailConfirmatione", 0, "Пользователь не найден!", false},
        {"ErrorEmailConfirmatione", 1, "Не верный код!", false},
        {"ErrorEmailConfirmatione", 7, nullptr, false},
        {"ErrorResendingTheEmail", 0, "Пользователь не найден!", false},
        {"ErrorResendingTheEmail", 1, "Не верные данные!", false},
        {"ErrorResendingTheEmail", 2, "У вас не верный Email!", false},
        {"ErrorResendingTheEmail", 3, nullptr, false},
    };
    Frame();
    // Connecting directly skips the form, so no login request or five-second timeout mixes with
    // the answers below. The scripted hub accepts at once, which makes 0.05 s enough.
    connector->StartRoutine(connector->Connect());
    Frames(0.05);
    ASSERT_TRUE(connector->Connection());
    for (const auto& c : cases) {
        const std::string method = c.method;
        const bool confirmation =
            method == "ErrorEmailConfirmatione" || method == "ErrorResendingTheEmail";
        // The rows share one scene, so the message box, its text and the working panel are put
        // back first. The text "earlier text" shows whether a handler wrote anything.
        At("/Canvas/Modals/Message").SetActive(false);
        At<Text>("/Canvas/Modals/Message/Panel/Text").SetText("earlier text");
        At("/Canvas/Modals/Working").SetActive(true);
        hub.Invoke(c.method, Args({c.code}));
        Frame();
        const std::string where = method + " " + std::to_string(c.code);
        EXPECT_EQ(Message(), c.message ? c.message : "earlier text") << where;
        // The confirmation answers show the box whatever the code; the others only with a text.
        EXPECT_EQ(Shown("/Canvas/Modals/Message"), c.message != nullptr || confirmation) << where;
        EXPECT_EQ(Working(), c.working_after) << where;
    }
}

// Spaces around the number, a sign and leading zeros are accepted, so "+0042" goes out as 42. A
// blank field gets a message, while other unreadable input gives neither a message nor a request.
// 2147483648 is one more than an int holds and is refused.
TEST_F(ConnectorTest, TheConfirmationCodeIsSentOnlyWhenItReadsAsAWholeNumber) {
    struct Case {
        const char* typed;
        std::optional<int> sent;
        const char* message;
    };
    const Case cases[] = {
        {" 123 ", 123, nullptr},
        {"-5", -5, nullptr},
        {"+0042", 42, nullptr},
        {"2147483647", 2147483647, nullptr},
        {"", std::nullopt, "Код не может быть пустым!"},
        {"   ", std::nullopt, "Код не может быть пустым!"},
        {"12 34", std::nullopt, nullptr},
        {"12a", std::nullopt, nullptr},
        {"2147483648", std::nullopt, nullptr},
        {"- 5", std::nullopt, nullptr},
    };
    Frame();
    LogIn(MakeUser());
    At("/Canvas/Modals/ConfirmEmail").SetActive(true);
    for (const auto& c : cases) {
        // Drops what earlier rows and the login sent, so the list below holds the request of this
        // row alone.
        hub.ClearSent();
        At<Text>("/Canvas/Modals/Message/Panel/Text").SetText("");
        At<InputField>(kConfirm + "Code").SetText(c.typed);
        Click(kConfirm + "ConfirmButton");
        // No frame runs between the tap and this check: on an open connection the confirmation
        // goes out within the click.
        const auto sent = hub.SentTo("EmailConfirmation");
        if (c.sent) {
            ASSERT_EQ(sent.size(), 1u) << c.typed;
            // The request carries the credential from the hub's record, not the password typed
            // into the form, and the code as a bare number.
            EXPECT_EQ(sent[0].dump(),
                      R"([{"Mail":"pyotr@example.com","Password":"session-credential","Kod":)" +
                          std::to_string(*c.sent) + "}]")
                << c.typed;
            EXPECT_EQ(TextAt("/Canvas/Modals/Working/Caption"), "Email Confirmation");
        } else {
            EXPECT_TRUE(sent.empty()) << c.typed;
        }
        EXPECT_EQ(Message(), c.message ? c.message : "") << c.typed;
    }
}

TEST_F(ConnectorTest, ASuccessfulConfirmationHidesThePanelAndTheOffer) {
    Frame();
    LogIn(MakeUser());
    Click(kProfil + "ConfirmEmailButton");
    EXPECT_TRUE(Shown("/Canvas/Modals/ConfirmEmail"));
    At<InputField>(kConfirm + "Code").SetText("123456");
    Click(kConfirm + "ConfirmButton");
    // The answer carries a Kod of 1 and the profile switches to confirmed, yet the stored record
    // keeps its 0. Code that reads Kod from the record afterwards still sees an unconfirmed
    // address.
    hub.Invoke("SuccessfulEmailConfirmatione", Args({MakeUser(1).ToJson()}));
    Frame();
    EXPECT_FALSE(Shown("/Canvas/Modals/ConfirmEmail"));
    EXPECT_FALSE(Working());
    EXPECT_FALSE(At(kProfil + "ConfirmEmailButton").activeSelf());
    EXPECT_TRUE(At(kProfil + "EmailConfirmed").activeSelf());
    EXPECT_EQ(connector->myDateInfo->Kod, 0) << "the record of the answer is not stored";
}

TEST_F(ConnectorTest, TheResendCoolDownCountsDownFrom299AfterASuccessfulResend) {
    Frame();
    LogIn(MakeUser());
    At("/Canvas/Modals/ConfirmEmail").SetActive(true);
    Frame();
    // The reference stays usable while the panel is closed and reopened, since that switches the
    // object off and on without replacing it.
    auto& resend = At<Button>(kConfirm + "ResendButton");
    const std::string caption = kConfirm + "ResendButton/Label";
    EXPECT_TRUE(resend.interactable) << "the first resend is possible at once";
    EXPECT_EQ(TextAt(caption), "Отправить повторно письмо с кодом!");

    Click(kConfirm + "ResendButton");
    // at() throws on an empty list, so a request that was never sent fails the test instead of
    // reading past the end.
    EXPECT_EQ(hub.SentTo("ResendingTheEmail").at(0).dump(),
              R"([{"Mail":"pyotr@example.com","Password":"session-credential"}])");
    EXPECT_EQ(TextAt("/Canvas/Modals/Working/Caption"), "Resending The Email");
    hub.Invoke("SuccessfulResendingTheEmail", Json::array());
    Frame();
    EXPECT_FALSE(Working());
    EXPECT_FALSE(resend.interactable);
    // One frame has passed since the answer, so a little under 300 s is left and the whole seconds
    // read 299.
    EXPECT_EQ(TextAt(caption), "Отправить повторно письмо с кодом можно будет через 299 секунд!");

    // It counts on while the panel is closed.
    At("/Canvas/Modals/ConfirmEmail").SetActive(false);
    // 299 less 200 leaves 99, so time spent with the panel closed counts in full.
    Frames(200);
    At("/Canvas/Modals/ConfirmEmail").SetActive(true);
    Frame();
    EXPECT_EQ(TextAt(caption), "Отправить повторно письмо с кодом можно будет через 99 секунд!");
    Frames(99);
    EXPECT_EQ(TextAt(caption), "Отправить повторно письмо с кодом можно будет через 0 секунд!");
    // At 0 the last second is still running and the button stays locked. It opens after 200 + 99 +
    // 1 = 300 s in all.
    EXPECT_FALSE(resend.interactable);
    Frames(1);
    EXPECT_TRUE(resend.interactable);
    EXPECT_EQ(TextAt(caption), "Отправить повторно письмо с кодом!");
}

TEST_F(ConnectorTest, StartingALoginWhileNegotiatingMakesNoSecondConnection) {
    // The link is created but never reports a result, so the second tap finds a connection still
    // being negotiated. It must wait for that one instead of opening another.
    hub.onStart = FakeHub::OnStart::Hang;
    Frame();
    StartLogin();
    Frames(1);
    StartLogin();
    Frames(5.1);
    EXPECT_EQ(hub.Connections(), 1);
    EXPECT_EQ(Message(), "Сервер не отвечает!");
    // Nothing may be sent before the connection stands, not even the version report.
    EXPECT_TRUE(hub.Calls().empty());

    // Once connected, two taps send two requests.
    hub.Connect();
    Frame();
    StartLogin();
    StartLogin();
    Frames(5.1);
    // The hub finished the link that had been hanging, so the count stays at one although requests
    // now go out.
    EXPECT_EQ(hub.Connections(), 1);
    EXPECT_EQ(hub.SentTo("Authorization").size(), 2u);
}

TEST_F(ConnectorTest, AForcedDisconnectShowsTheNoticeAndTheNextLoginConnectsAfresh) {
    Frame();
    LogIn(MakeUser());
    // The hub asks for the disconnect by a call, and the game then stops the link itself, which
    // the scripted hub records.
    hub.Invoke("Disconnect", Args({"Доступна новая версия игры!"}));
    Frame();
    EXPECT_TRUE(Shown("/Canvas/Modals/Update"));
    EXPECT_EQ(TextAt("/Canvas/Modals/Update/Panel/Notice"), "Доступна новая версия игры!");
    EXPECT_TRUE(hub.Stopped());
    EXPECT_FALSE(connector->Connection());
    EXPECT_TRUE(connector->myDateInfo) << "kept after the connection is gone";

    Click("/Canvas/Modals/Update/Panel/UpdateButton");
    EXPECT_EQ(services->application.lastOpenedUrl(), "market://details?id=com.caseroll.game");

    StartLogin();
    Frames(5.1);
    // A stopped connection is not used again: the next login opens a second link.
    EXPECT_EQ(hub.Connections(), 2);
    // Handlers belong to one connection, so all 16 have to be registered again on the new one.
    // Adding or removing a handler changes this number.
    EXPECT_EQ(connector->hubConnection->HandlerCount(), 16u);
    // The list spans both connections, with one login on each.
    EXPECT_EQ(hub.SentTo("Authorization").size(), 2u);
}

TEST_F(ConnectorTest, LevelUpAndRefreshedRecordsFromTheHub) {
    Frame();
    // 1999 experience is level 2, one point short of the next. The box below shows 3, the level
    // being reached, although no newer record has arrived by then.
    LogIn(MakeUser(0, 1999));
    auto* coins = scene.Find("/Camera")->GetComponent<Coins>();
    const float before = coins->CoinsLoad();

    // The argument is the reward in coins. It is paid into the purse at once; a reward of 0 pays
    // nothing and gets the shorter text.
    hub.Invoke("LevelUp", Args({500}));
    Frame();
    EXPECT_TRUE(Shown("/Canvas/Modals/LevelUp"));
    EXPECT_EQ(TextAt("/Canvas/Modals/LevelUp/Panel/Message"),
              "Ваш уровень повышен, вы получили 500$");
    EXPECT_EQ(TextAt("/Canvas/Modals/LevelUp/Panel/Level"), "3");
    EXPECT_FLOAT_EQ(coins->CoinsLoad(), before + 500);

    hub.Invoke("LevelUp", Args({0}));
    Frame();
    EXPECT_EQ(TextAt("/Canvas/Modals/LevelUp/Panel/Message"), "Ваш уровень повышен!");
    EXPECT_FLOAT_EQ(coins->CoinsLoad(), before + 500);

    // This call brings a new record together with the number of players online.
    hub.Invoke("UpdateInfo", Args({MakeUser(0, 2000).ToJson(), 42}));
    Frame();
    EXPECT_EQ(TextAt(kProfil + "Online"), "- 42");
    EXPECT_EQ(connector->myDateInfo->Xp, 2000);
}

TEST_F(ConnectorTest, StatisticsAndPlayTimeAreReportedWhileLoggedIn) {
    Frame();
    cr::Update update;
    update.InfoUpdate = EnumUpdate::Case;
    connector->SetStatistick(update);  // no one logged in: nothing goes out
    LogIn(MakeUser());
    hub.ClearSent();
    connector->SetStatistick(update);
    // A little over a minute lets the connector send one report of its own after the one asked
    // for.
    Frames(61);
    const auto sent = hub.SentTo("UpdateInfo");
    ASSERT_EQ(sent.size(), 2u);
    // The caller never set IdUser; the connector fills in the 7 from the logged-in record.
    EXPECT_EQ(sent[0].dump(), R"([{"IdUser":7,"InfoUpdate":0,"ActivePin":0,"ActiveStripe":0}])");
    EXPECT_EQ(sent[1].dump(), R"([{"IdUser":7,"InfoUpdate":4,"ActivePin":0,"ActiveStripe":0}])");
}

// The bad answers cover a text in place of a record, a field of the wrong type, no argument at
// all, a code sent as text and a number too large for an int. None may store a record, show a box
// or end the wait, and the log names the handler.
TEST_F(ConnectorTest, MalformedAnswersFromTheHubChangeNothing) {
    Frame();
    StartLogin();
    Frames(5.1);
    hub.Invoke("SuccessfulAuthorization", Args({"not a user"}));
    hub.Invoke("SuccessfulAuthorization", Args({Json{{"Id", "seven"}}}));
    hub.Invoke("SuccessfulAuthorization", Json::array());
    hub.Invoke("ErrorAuthorization", Args({"3"}));
    hub.Invoke("LevelUp", Args({1e12}));
    Frame();
    EXPECT_FALSE(connector->myDateInfo);
    EXPECT_TRUE(Working());
    EXPECT_FALSE(Shown("/Canvas/Modals/LevelUp"));
    EXPECT_TRUE(services->log.Contains("SuccessfulAuthorization"));

    // Keys the game does not know are skipped; the record itself is taken.
    Json user = MakeUser().ToJson();
    user["FutureField"] = {1, 2};
    hub.Invoke("SuccessfulAuthorization", Args({user}));
    Frame();
    // The good record arrives over the same connection, so the bad answers before it have not
    // closed it.
    EXPECT_TRUE(connector->Online());
}

}  // namespace
}  // namespace cr
