// The own profile, its badge grids, the unlock notices and another player's profile, in the main
// scene against a scripted hub. The scene's badge lists come from content/badges.json: pins 0 to
// 7, stripes 0 to 4.
#include <gtest/gtest.h>

#include <fstream>

#include "online/BadgeLists.h"
#include "online/Connector.h"
#include "online/FakeHub.h"
#include "online/OnlineFixture.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Slider.h"

namespace cr {
namespace {

using test::Args;
using test::kProfil;

// Plays the hub's side by hand: a test logs in through the form, invokes hub methods with JSON
// records, runs a frame, and then reads texts, pictures and locks from the scene by path. What the
// client sends is collected by the fake hub and compared as JSON. Player() is the common starting
// record, and tests change a copy of it to act as the hub's next answer. The last two tests need
// no scene and call the requirement texts and the badge book loader directly.
const std::string kBadges = kProfil + "Badges/Content/";
const std::string kPins = kBadges + "Pins/";
const std::string kStripes = kBadges + "Stripes/";
const std::string kUserProfil = "/Canvas/Modals/UserProfil/Panel/";

Pin MakePin(int id, bool open, Requirements requirement = Requirements::DefaultNull,
            int quantity = 0) {
    return {id, open, requirement, quantity};
}

Stripe MakeStripe(int id, bool open) {
    return {id, open, Requirements::DefaultNull, 0};
}

// Pin 7 is missing from the player's list; pin 2 comes last though it is second in the scene.
User Player() {
    User user;
    user.Mail = "olga@example.com";
    user.Password = "session-credential";
    user.Kod = 1;
    user.Id = 12;
    user.Nicename = "Ольга";
    // Exactly on a level boundary: 2000 gives level 3 with 0 of 1000 points.
    user.Xp = 2000;
    // The active pin and stripe have different ids, so mixing up the two would show in the picture
    // names.
    user.ActivePin = 1;
    user.ActiveStripes = 0;
    std::vector<Pin> pins{MakePin(0, true), MakePin(1, true)};
    // Each of these pins asks for the level equal to its own id, so a requirement text tells which
    // record it was made from.
    for (int id = 3; id <= 6; ++id) pins.push_back(MakePin(id, false, Requirements::Level, id));
    pins.push_back(MakePin(2, false, Requirements::OpenCases, 100));
    user.SetPins(pins);
    user.SetStripes(std::vector<Stripe>{MakeStripe(0, true), MakeStripe(1, true),
                                        MakeStripe(2, false), MakeStripe(3, false),
                                        MakeStripe(4, false)});
    user.SetUserStatus(Status{});
    user.OpenCases = 41;
    user.BettingRoulette = 9;
    user.CreatedContracts = 3;
    user.CreatedCraft = 5;
    user.CreatedCase = 2;
    // One hour, one minute and one second; the profile shows it as " 1 h. 1 min." and drops the
    // second.
    user.TimeInGame = 3661;
    user.AchievementsReceived = 4;
    return user;
}

class ProfileTest : public test::OnlineFixture {
protected:
    ProfileTest() {
        // The fake's factory is put in place before the first frame runs, so no frame passes with
        // the connector's own one.
        connector->hubLinks = hub.Factory();
        Frame();
    }

    // Goes the way of a user: opens the profile, submits the form, lets 306 frames pass and only
    // then has the hub accept with the given record. It can be called again in the same test to
    // change the viewer.
    void LogIn(const User& user) {
        Click("/Canvas/BottomBar/ProfileButton");
        StartLogin("olga@example.com", "secret1");
        Frames(5.1);
        hub.Invoke("SuccessfulAuthorization", Args({user.ToJson()}));
        Frame();
        // Forgets what the login itself sent, so that tests count only the messages they cause.
        hub.ClearSent();
    }
    void ShowBadges() { Click(kProfil + "BadgesButton"); }
    const std::string& Sprite(const std::string& path) { return At<Image>(path).sprite; }
    // Reads the lock's own flag, not its visibility, so it also works while the badge grid is
    // hidden.
    bool Locked(const std::string& cell) { return At(cell + "/Lock").activeSelf(); }

    test::FakeHub hub;
};

TEST_F(ProfileTest, TheProfileShowsLevelBadgesAndStatistics) {
    LogIn(Player());
    EXPECT_TRUE(Shown(kProfil + "Nickname"));
    EXPECT_EQ(TextAt(kProfil + "Nickname"), "Ольга");
    EXPECT_EQ(TextAt(kProfil + "Level"), "Lvl: 3");
    EXPECT_EQ(TextAt(kProfil + "Xp"), "0/1000");
    EXPECT_EQ(At<Slider>(kProfil + "Experience").value(), 0);
    EXPECT_EQ(Sprite(kProfil + "Pin"), "badges/pin1");
    EXPECT_EQ(Sprite(kProfil + "Stripe"), "badges/stripe0");

    // The leading space in the play time is part of the expected text.
    const std::pair<const char*, const char*> statistics[] = {
        {"OpenCases", "41"},  {"BettingRoulette", "9"},       {"CreatedContracts", "3"},
        {"CreatedCase", "2"}, {"TimeInGame", " 1 h. 1 min."}, {"AchievementsReceived", "4"},
    };
    for (const auto& [row, text] : statistics)
        EXPECT_EQ(TextAt(kProfil + "Statistics/" + row + "/Value"), text) << row;

    ShowBadges();
    EXPECT_EQ(TextAt(kProfil + "Title"), "Badges");
    EXPECT_EQ(TextAt(kBadges + "SmallProfil/Nickname"), "Ольга");
    EXPECT_EQ(TextAt(kBadges + "SmallProfil/Level"), "Lvl: 3");
    EXPECT_EQ(Sprite(kBadges + "SmallProfil/Pin"), "badges/pin1");
    // Cells follow the scene's badge list, not the player's: Player() has only 7 pins, yet the
    // grid has 8 cells.
    EXPECT_EQ(At(kPins).childCount(), 8u);
    EXPECT_EQ(At(kStripes).childCount(), 5u);
    EXPECT_EQ(Sprite(kPins + "Pin_4"), "badges/pin4");
    EXPECT_FALSE(Locked(kPins + "Pin_1"));
    EXPECT_TRUE(Locked(kPins + "Pin_2"));
    EXPECT_FALSE(Locked(kStripes + "Stripe_1"));
    EXPECT_TRUE(Locked(kStripes + "Stripe_4"));
}

TEST_F(ProfileTest, ALockedBadgeExplainsWhatUnlocksItAndReportsNothing) {
    LogIn(Player());
    ShowBadges();
    // The list order of Player() is 0, 1, 3, 4, 5, 6, 2. A lookup by place would give pin 2 the
    // text for level 3 and pin 5 the text for level 6.
    const std::pair<std::string, std::string> cases[] = {
        {kPins + "Pin_2",
         "Нужно открыть 100 кейсов!"},  // from the record with its id, not its place
        {kPins + "Pin_5", "Нужно достичь 5 уровня!"},
        {kPins + "Pin_7", "Не найдено в вашей базе данных!"},  // missing from the player's list
    };
    for (const auto& [cell, text] : cases) {
        Click(cell);
        EXPECT_TRUE(Shown("/Canvas/Modals/Message")) << cell;
        EXPECT_EQ(Message(), text);
        Click("/Canvas/Modals/Message/Panel/OkButton");
    }
    EXPECT_TRUE(hub.SentTo("UpdateInfo").empty());
    EXPECT_TRUE(Shown(kProfil + "Badges")) << "the view stays where it was";
}

TEST_F(ProfileTest, ChoosingAnOpenBadgeReportsItAndThePicturesWaitForTheHub) {
    LogIn(Player());
    ShowBadges();
    Click(kStripes + "Stripe_1");
    EXPECT_TRUE(Shown(kProfil + "Statistics")) << "a choice returns to the statistics";
    EXPECT_EQ(TextAt(kProfil + "Title"), "Statistics");
    // The choice above left the badge view, so it has to be opened again before a pin can be
    // clicked.
    ShowBadges();
    Click(kPins + "Pin_0");
    const auto sent = hub.SentTo("UpdateInfo");
    ASSERT_EQ(sent.size(), 2u);
    // Both messages carry both ids, and InfoUpdate tells which one was chosen: 6 for the stripe, 5
    // for the pin. The id that was not chosen comes from the current record. The second message
    // therefore still says stripe 0, because the hub has not yet confirmed stripe 1.
    EXPECT_EQ(sent[0].dump(), R"([{"IdUser":12,"InfoUpdate":6,"ActivePin":0,"ActiveStripe":1}])");
    EXPECT_EQ(sent[1].dump(), R"([{"IdUser":12,"InfoUpdate":5,"ActivePin":0,"ActiveStripe":0}])");
    EXPECT_EQ(Sprite(kProfil + "Stripe"), "badges/stripe0");

    User chosen = Player();
    chosen.ActiveStripes = 1;
    chosen.ActivePin = 0;
    // 2500 would read as 500/1000, so the unchanged 0/1000 below proves that the text was not
    // rewritten.
    chosen.Xp = 2500;
    // The second argument is the number shown by the online counter.
    hub.Invoke("UpdateInfo", Args({chosen.ToJson(), 5}));
    Frame();
    EXPECT_EQ(Sprite(kProfil + "Stripe"), "badges/stripe1");
    EXPECT_EQ(Sprite(kProfil + "Pin"), "badges/pin0");
    EXPECT_EQ(Sprite(kBadges + "SmallProfil/Pin"), "badges/pin0");
    EXPECT_EQ(TextAt(kProfil + "Online"), "- 5");
    EXPECT_EQ(TextAt(kProfil + "Xp"), "0/1000") << "texts wait for the next opening";
}

TEST_F(ProfileTest, ARecordWhileTheProfileIsHiddenChangesOnlyTheCounterAndTheRecord) {
    LogIn(Player());
    // Hides only the profile object; its texts and pictures can still be read by path.
    At("/Canvas/Center/Profile/Profil").SetActive(false);
    User chosen = Player();
    chosen.ActivePin = 0;
    hub.Invoke("UpdateInfo", Args({chosen.ToJson(), 8}));
    Frame();
    EXPECT_EQ(TextAt(kProfil + "Online"), "- 8");
    EXPECT_EQ(connector->myDateInfo->ActivePin, 0);
    // The record already says pin 0, but the picture keeps showing pin 1 from the login.
    EXPECT_EQ(Sprite(kProfil + "Pin"), "badges/pin1");
}

TEST_F(ProfileTest, OpeningAgainRefreshesTheLocksOfTheGridsBuiltOnce) {
    LogIn(Player());
    User more = Player();
    // A copy, so the record changes only through SetPins below.
    auto pins = *more.Pins();
    pins.back().OpenPin = true;  // pin 2
    pins.push_back(MakePin(7, true));
    pins[1].OpenPin = false;  // another player of the same run, without pin 1
    more.SetPins(pins);
    hub.Invoke("UpdateInfo", Args({more.ToJson(), 3}));
    Frame();
    // Called directly, with no new login, to run the opening a second time on cells that already
    // exist.
    connector->OpenProfil();
    EXPECT_EQ(At(kPins).childCount(), 8u);
    // Still one entry for each cell; filling the grid again on the second opening would have added
    // more.
    EXPECT_EQ(connector->listUpdatePin.size(), 8u);
    EXPECT_FALSE(Locked(kPins + "Pin_2"));
    EXPECT_FALSE(Locked(kPins + "Pin_7"));
    EXPECT_TRUE(Locked(kPins + "Pin_1"));

    // The requirement texts stay as the first filling set them.
    ShowBadges();
    Click(kPins + "Pin_1");
    // Pin 1 has the requirement DefaultNull, for which there is no text, so its message is empty
    // although the cell is now locked.
    EXPECT_EQ(Message(), "");
}

TEST_F(ProfileTest, UnlockNoticesShowTheBadgeAndLeaveTheGrids) {
    LogIn(Player());
    hub.Invoke("OpenPin", Args({MakePin(6, true, Requirements::TimeInGame, 3600).ToJson()}));
    Frame();
    EXPECT_TRUE(Shown("/Canvas/Modals/OpenPin"));
    EXPECT_EQ(Sprite("/Canvas/Modals/OpenPin/Panel/Picture"), "badges/pin6");
    // The notice alone does not unlock the cell, because the player's record still has pin 6
    // closed.
    EXPECT_TRUE(Locked(kPins + "Pin_6"));

    hub.Invoke("OpenStripes", Args({MakeStripe(3, true).ToJson()}));
    // Both calls arrive before the next frame, so the picture checked below has been through the
    // known id and then the unknown one.
    hub.Invoke("OpenStripes", Args({MakeStripe(99, true).ToJson()}));  // unknown: picture stays
    Frame();
    EXPECT_TRUE(Shown("/Canvas/Modals/OpenStripes"));
    EXPECT_EQ(Sprite("/Canvas/Modals/OpenStripes/Panel/Picture"), "badges/stripe3");
}

TEST_F(ProfileTest, AChatSendersProfileShowsTheirRecordAndBanControlsOnlyToModerators) {
    User sender = Player();
    sender.Nicename = "Гость";
    // One point past the boundary: 1000 is still level 1, while 1001 is level 2 with 1 of 1000.
    sender.Xp = 1001;
    sender.ActivePin = 3;
    sender.ActiveStripes = 2;
    // The sender has the moderator flag in both rounds, so the controls can only follow the
    // viewer's flag.
    sender.SetUserStatus(Status{0, 0, true, false});
    Chat message(sender);
    message.Messages = "привет";
    // These differ from the sender's record, which has 41 cases and 3661 seconds, to show that the
    // panel takes its statistics from the message.
    message.OpenCases = 7;
    message.TimeInGame = 60;

    // The ordinary viewer comes first, so the second login also proves that controls hidden once
    // are shown again.
    for (bool moderator : {false, true}) {
        User viewer = Player();
        viewer.SetUserStatus(Status{0, 0, moderator, false});
        LogIn(viewer);
        connector->OpenProfilChat(message);
        EXPECT_TRUE(Shown("/Canvas/Modals/UserProfil"));
        EXPECT_EQ(Shown(kUserProfil + "Moderation"), moderator);
        EXPECT_EQ(connector->userChatInfo.Messages, "привет");
    }
    EXPECT_EQ(TextAt(kUserProfil + "Nickname"), "Гость");
    EXPECT_EQ(TextAt(kUserProfil + "Level"), "Lvl: 2");
    EXPECT_EQ(TextAt(kUserProfil + "Xp"), "1/1000");
    EXPECT_EQ(Sprite(kUserProfil + "Pin"), "badges/pin3");
    EXPECT_EQ(Sprite(kUserProfil + "Stripe"), "badges/stripe2");
    EXPECT_EQ(TextAt(kUserProfil + "OpenCases/Value"), "7");
    EXPECT_EQ(TextAt(kUserProfil + "TimeInGame/Value"), "Новичек :)");
    EXPECT_EQ(TextAt(kProfil + "Nickname"), "Ольга") << "the own profile is left alone";
}

TEST(RequirementTextTest, EachKindHasItsTextAndDefaultNullNone) {
    const std::pair<Requirements, const char*> cases[] = {
        {Requirements::OpenCases, "Нужно открыть 10 кейсов!"},
        {Requirements::BettingRoulette, "Нужно сделать 10 ставок на рулетку!"},
        {Requirements::CreatedContracts, "Нужно создать 10 контрактов!"},
        {Requirements::CreatedCraft, "Нужно скрафтить 10 придметов!"},
        {Requirements::TimeInGame, "Нужно провести в игре 10 секунд!"},
        {Requirements::Level, "Нужно достичь 10 уровня!"},
    };
    for (const auto& [requirement, text] : cases) EXPECT_EQ(RequirementText(requirement, 10), text);
    EXPECT_FALSE(RequirementText(Requirements::DefaultNull, 10));
    // A value that is none of the kinds above is treated like DefaultNull and gives no text.
    EXPECT_FALSE(RequirementText(static_cast<Requirements>(42), 10));
}

TEST(BadgeListsTest, ADamagedBadgeBookIsNamedAndLeavesTheListsAsTheyWere) {
    const auto path = testing::TempDir() + "badges_damaged.json";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the loader reads it.
    std::ofstream(path) << R"({"pins": [{"id": 1}, {"no id": 2}]})";
    // One entry to start with: had the valid first pin of the damaged book been appended before
    // the second failed, the size would be 2.
    PinList pins{std::make_shared<GPin>()};
    StripeList stripes;
    const std::string error = LoadBadgeLists(path, pins, stripes);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(pins.size(), 1u);

    std::ofstream(path) << R"({"pins": [{"id": 4, "picture": "badges/star"}], "stripes": []})";
    EXPECT_EQ(LoadBadgeLists(path, pins, stripes), "");
    // A good book replaces the list instead of adding to it, so the entry from the start is gone.
    ASSERT_EQ(pins.size(), 1u);
    EXPECT_EQ(pins[0]->idPin, 4);
    EXPECT_EQ(pins[0]->spritePin, "badges/star");
}

}  // namespace
}  // namespace cr
