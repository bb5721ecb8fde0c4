// The game's hub client against the real hub service, started on a loopback port with a
// temporary store and outbox. Built when the hub is part of the build (CASEROLL_HUB_BINARY).
#include <gtest/gtest.h>

#ifdef CASEROLL_HUB_BINARY

#include "items/Coins.h"
#include "online/HubProcess.h"
#include "online/OnlineFixture.h"
#include "platform/hub/HubConnection.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"

namespace cr {
namespace {

using test::kConfirm;
using test::kProfil;
using namespace std::chrono_literals;

constexpr double kRequestWait = 5.1;  // the game sends 5 s after starting to connect
constexpr double kAnswerWait = 30;    // game seconds to wait at most for the hub's answer

// Starts a hub process for each test, so players and counters from one test are not seen by
// another. Waits are given in game seconds and end early once their condition holds; the hub's log
// is added to failures, because the cause often lies on its side.
class HubIntegrationTest : public test::OnlineFixture {
protected:
    // The hub is a member and is already running when this body asks for its address. The address
    // is set before the first frame, so no connection can start towards another one.
    explicit HubIntegrationTest(std::vector<std::string> hubOptions = {})
        : hub(CASEROLL_HUB_BINARY, std::move(hubOptions)) {
        framePause = 2ms;  // real time passes while the game waits, as it would on a device
        connector->serverUrl = hub.Url();
        Frame();
    }

    // A fatal assertion needs a function returning void, so a failed start of the hub is checked
    // here and not in the constructor.
    void SetUp() override { ASSERT_EQ(hub.error(), ""); }

    // Registers a new player and waits for the hub to accept it.
    void Register(const std::string& mail, const std::string& nickname) {
        StartRegistration(mail, nickname, kPassword);
        // The record appears once the hub has accepted the player. A failure here leaves this
        // helper but not the test that called it, so later checks may fail as well.
        ASSERT_TRUE(FramesUntil([&] { return connector->myDateInfo.has_value(); },
                                kRequestWait + kAnswerWait))
            << "message: " << Message() << "\nhub log:\n"
            << hub.Log();
        EXPECT_FALSE(Working());
    }

    // Logs in and waits for the profile.
    void LogIn(const std::string& mail, bool remember = false) {
        StartLogin(mail, kPassword, remember);
        // Waits for the profile page and not for the record, because a registration just before
        // has already filled the record in.
        ASSERT_TRUE(FramesUntil([&] { return Shown("/Canvas/Center/Profile/Profil"); },
                                kRequestWait + kAnswerWait))
            << "message: " << Message() << "\nhub log:\n"
            << hub.Log();
    }

    static constexpr const char* kPassword = "correct horse 42";
    test::HubProcess hub;
};

TEST_F(HubIntegrationTest, RegisterLogInResendWithTheCoolDownAndConfirmByTheMailedCode) {
    Click("/Canvas/BottomBar/ProfileButton");
    Register("nadia@example.com", "Nadia");
    LogIn("nadia@example.com", true);
    EXPECT_EQ(TextAt(kProfil + "Nickname"), "Nadia");
    EXPECT_EQ(TextAt(kProfil + "Level"), "Lvl: 1");
    EXPECT_EQ(TextAt(kProfil + "Xp"), "0/1000");
    EXPECT_EQ(services->prefs().GetString("Mail"), "nadia@example.com");
    EXPECT_TRUE(services->prefs().GetBool("Rememble"));
    EXPECT_NE(connector->myDateInfo->Password, kPassword) << "the hub hands out a credential";

    Click(kProfil + "ConfirmEmailButton");
    // Registering has already mailed a code. It is read before the resend to prove that the first
    // mail went out on its own.
    const int firstCode = hub.LatestCode("nadia@example.com");
    EXPECT_NE(firstCode, 0) << hub.Log();
    Click(kConfirm + "ResendButton");
    const std::string caption = kConfirm + "ResendButton/Label";
    // The working panel goes down when the hub has answered, which is also when the cool-down
    // starts.
    ASSERT_TRUE(FramesUntil([&] { return !Working(); }, kAnswerWait)) << hub.Log();
    Frame();
    EXPECT_EQ(TextAt(caption), "Отправить повторно письмо с кодом можно будет через 299 секунд!");
    EXPECT_FALSE(At<Button>(kConfirm + "ResendButton").interactable);

    // Read again because the resend mails a code too, and the newest one is used to confirm.
    const int code = hub.LatestCode("nadia@example.com");
    ASSERT_NE(code, 0);
    // The spaces check that the code is trimmed before it travels to the hub.
    At<InputField>(kConfirm + "Code").SetText(" " + std::to_string(code) + " ");
    Click(kConfirm + "ConfirmButton");
    ASSERT_TRUE(
        FramesUntil([&] { return At(kProfil + "EmailConfirmed").activeSelf(); }, kAnswerWait))
        << "message: " << Message() << "\nhub log:\n"
        << hub.Log();
    EXPECT_FALSE(Shown("/Canvas/Modals/ConfirmEmail"));
    EXPECT_FALSE(At(kProfil + "ConfirmEmailButton").activeSelf());
}

TEST_F(HubIntegrationTest, ARefusedLoginKeepsTheRememberedLogin) {
    Click("/Canvas/BottomBar/ProfileButton");
    Register("ivan@example.com", "Ivan");
    connector->myDateInfo.reset();  // a fresh start of the game, as far as the login goes
    StartLogin("ivan@example.com", "not the password", true);
    // A refusal brings no record, so the message box is the sign that the answer has come.
    ASSERT_TRUE(
        FramesUntil([&] { return Shown("/Canvas/Modals/Message"); }, kRequestWait + kAnswerWait))
        << hub.Log();
    EXPECT_EQ(Message(), "Не правельный пароль!");
    EXPECT_FALSE(Working());
    EXPECT_EQ(services->prefs().GetString("Password"), "not the password");
    EXPECT_TRUE(services->prefs().GetBool("Rememble"));
}

TEST_F(HubIntegrationTest, StatisticsRaiseTheCountersAndALevelUpPaysCoins) {
    Click("/Canvas/BottomBar/ProfileButton");
    Register("olga@example.com", "Olga");
    LogIn("olga@example.com");
    auto* coins = scene.Find("/Camera")->GetComponent<Coins>();
    // Taken before any report is sent, so the difference at the end is the level-up reward alone.
    const float before = coins->CoinsLoad();

    cr::Update opened;
    opened.InfoUpdate = EnumUpdate::Case;
    connector->SetStatistick(opened);
    // The counter comes back in the record from the hub, so reaching 1 proves the full round trip.
    ASSERT_TRUE(FramesUntil([&] { return connector->myDateInfo->OpenCases == 1; }, kAnswerWait))
        << hub.Log();
    const int xp = connector->myDateInfo->Xp;
    EXPECT_GT(xp, 0);

    // Contracts until the experience passes the first level.
    cr::Update contract;
    contract.InfoUpdate = EnumUpdate::Contracts;
    // One contract at a time: each round waits until the hub has counted the last one. The result
    // of the wait is ignored, and the limit of 200 ends the loop if the level never rises; the
    // assertion after it then fails.
    for (int sent = 0; sent < 200 && !Shown("/Canvas/Modals/LevelUp"); ++sent) {
        connector->SetStatistick(contract);
        FramesUntil([&] { return connector->myDateInfo->CreatedContracts == sent + 1; },
                    kAnswerWait);
    }
    ASSERT_TRUE(Shown("/Canvas/Modals/LevelUp")) << hub.Log();
    EXPECT_EQ(TextAt("/Canvas/Modals/LevelUp/Panel/Level"), "2");
    const float reward = coins->CoinsLoad() - before;
    EXPECT_GT(reward, 0);
    // The text shows whole dollars, so the float difference is cut to an int before comparing.
    EXPECT_EQ(TextAt("/Canvas/Modals/LevelUp/Panel/Message"),
              "Ваш уровень повышен, вы получили " + std::to_string(static_cast<int>(reward)) + "$");
    // The box and the refreshed record are separate calls from the hub, so the new experience gets
    // a wait of its own.
    ASSERT_TRUE(FramesUntil([&] { return connector->myDateInfo->Xp > 1000; }, kAnswerWait));
}

TEST_F(HubIntegrationTest, APinUnlockedByOpeningCasesIsAnnouncedAndCanBeShown) {
    const std::string pins = kProfil + "Badges/Content/Pins/";
    Click("/Canvas/BottomBar/ProfileButton");
    Register("pavel@example.com", "Pavel");
    LogIn("pavel@example.com");
    Click(kProfil + "BadgesButton");
    // Pin 1 opens at 10 cases (content/badges.json).
    Click(pins + "Pin_1");
    // Tapping a locked pin explains what is still needed and leaves the choice as it was. The 10
    // has to match the content file.
    EXPECT_EQ(Message(), "Нужно открыть 10 кейсов!");
    Click("/Canvas/Modals/Message/Panel/OkButton");

    cr::Update opened;
    opened.InfoUpdate = EnumUpdate::Case;
    // The reports go out back to back without waiting, and the hub must count all ten.
    for (int i = 0; i < 10; ++i) connector->SetStatistick(opened);
    ASSERT_TRUE(FramesUntil([&] { return Shown("/Canvas/Modals/OpenPin"); }, kAnswerWait))
        << hub.Log();
    EXPECT_EQ(At<Image>("/Canvas/Modals/OpenPin/Panel/Picture").sprite, "badges/pin1");
    // The announcement does not say that the latest record is here too, so the count is awaited
    // separately.
    ASSERT_TRUE(FramesUntil([&] { return connector->myDateInfo->OpenCases == 10; }, kAnswerWait));

    // Opening the profile again redraws the badges from the record, which takes the lock off the
    // pin.
    connector->OpenProfil();
    EXPECT_FALSE(At(pins + "Pin_1/Lock").activeSelf());
    Click(kProfil + "BadgesButton");
    Click(pins + "Pin_1");
    // The same tap that explained the lock before now selects the pin; the picture is checked once
    // the record names it.
    ASSERT_TRUE(FramesUntil([&] { return connector->myDateInfo->ActivePin == 1; }, kAnswerWait))
        << hub.Log();
    EXPECT_EQ(At<Image>(kProfil + "Pin").sprite, "badges/pin1");
    EXPECT_EQ(TextAt(kProfil + "Statistics/OpenCases/Value"), "10");
    EXPECT_EQ(TextAt(kProfil + "Statistics/AchievementsReceived/Value"), "1");
}

// Asks the hub for at least version 2.0.0, above the 1.0.0 the game reports when it connects.
class OldVersionTest : public HubIntegrationTest {
protected:
    OldVersionTest() : HubIntegrationTest({"--min-version", "2.0.0"}) {}
};

TEST_F(OldVersionTest, AnOldGameIsToldToUpdateAndDisconnected) {
    Click("/Canvas/BottomBar/ProfileButton");
    StartLogin("old@example.com", kPassword);
    // The notice has to arrive within the 5.1 s of the request wait. The version is judged on
    // connecting, so it does not matter that this player was never registered.
    ASSERT_TRUE(FramesUntil([&] { return Shown("/Canvas/Modals/Update"); }, kRequestWait))
        << hub.Log();
    EXPECT_FALSE(TextAt("/Canvas/Modals/Update/Panel/Notice").empty());
    ASSERT_TRUE(FramesUntil(
        [&] { return connector->hubConnection->State() == ConnectionState::Closed; }, kAnswerWait));
    // The login begun above still has its five seconds running. When they end it finds the
    // connection closed and reports that the server does not answer.
    Frames(kRequestWait);
    EXPECT_EQ(Message(), "Сервер не отвечает!");
}

}  // namespace
}  // namespace cr

#else

// Without the hub the suite still shows up as one skipped test, so a run tells that these checks
// did not take place.
TEST(HubIntegrationTest, NeedsTheHubService) {
    GTEST_SKIP() << "caseroll-hub is not part of this build";
}

#endif
