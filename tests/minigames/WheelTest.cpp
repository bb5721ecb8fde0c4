/*
 * Runs the roulette wheel in a small scene and checks where it stops, what it pays and when it
 * ticks. The fixture builds the wheel, the purse and two result texts; a test then sets the disc
 * angle or starts a spin and advances the scene frame by frame. Settlement is read back from the
 * texts and from the change in the balance. The pointer needs one frame after building to find its
 * sector, so setup ends with a tick. The last test uses no scene and reads the wheel from the
 * content file.
 */
#include <gtest/gtest.h>

#include <memory>

#include "items/Coins.h"
#include "items/InventoryFixture.h"
#include "minigames/Arrow.h"
#include "minigames/MiniGamesContent.h"
#include "minigames/RouletteWheel.h"
#include "minigames/Twich.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Text.h"

namespace cr {
namespace {

// Green is centred under the pointer at rest, black follows it clockwise and red on the far side:
// turning the disc counter-clockwise brings black under the pointer first, then red.
constexpr float kGreen = 0, kBlack = 90, kRed = 265;

// Declaration order matters: the services need the directory and the scene needs the services, and
// destruction runs the other way round. The raw pointers are borrowed from the services and the
// scene, so they must not be deleted here.
class WheelTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::unique_ptr<Services> services = Services::InMemory(dir.path());
    SilentAudio* audio = nullptr;
    Scene scene{*services};
    Coins* coins = nullptr;
    WheelLayout layout;
    RouletteWheel wheel;
    Text* headline = nullptr;
    Text* amount = nullptr;

    void SetUp() override {
        // A fixed seed makes the values drawn during a test repeat from run to run.
        services->random.Seed(1);
        auto device = std::make_unique<SilentAudio>();
        // The pointer is taken before the move, which leaves the unique_ptr empty.
        audio = device.get();
        services->SetAudio(std::move(device));
        GameObject& camera = scene.root().AddChild("Camera");
        coins = &camera.AddComponent<Coins>();
        camera.AddComponent<Inventory>();  // the spin settles through the store
        layout.colors = {{"ColorGreen", "", "", {0, 1, 0, 1}},
                         {"ColorRed", "", "", {1, 0, 0, 1}},
                         {"ColorBlack", "", "", {0, 0, 0, 1}}};
        // The sectors add up to 360 degrees. Green covers -10 to 10, black 10 to 180 and red 180
        // to 350, which puts the test angles 0, 90 and 265 well inside their sectors.
        layout.sectors = {{"ColorGreen", 20}, {"ColorRed", 170}, {"ColorBlack", 170}};
        wheel = BuildRouletteWheel(scene.root(), layout, {0, 0}, 400);
        headline = &scene.root().AddChild("Headline").AddComponent<Text>("old");
        amount = &scene.root().AddChild("Amount").AddComponent<Text>("old");
        // Both texts start hidden and reading "old", so a test can tell whether the settlement
        // showed or rewrote them.
        headline->gameObject().SetActive(false);
        amount->gameObject().SetActive(false);
        wheel.twich->WinEndLose = {*headline, *amount};
        Frame();  // the pointer finds the sector it rests on
    }
    void Frame() { scene.Tick(1.0 / 60); }
    void TurnTo(float degrees) {
        // Sets the angle without a spin; the tick lets the pointer notice the sector now under it.
        wheel.disc->rect().rotation = degrees;
        Frame();
    }
    // A spin slow enough to stop in the next frame without leaving the sector under the pointer.
    void SpinToStop(const std::string& color, float price) {
        wheel.twich->Spin({color, price});
        // Slowing from 0.5 at a rate of 100 takes 0.005 s, less than one frame of 1/60 s.
        wheel.twich->scrollSpeed = 0.5f;
        wheel.twich->velocity = 100;
        Frame();
    }
};

TEST_F(WheelTest, EnablingDrawsTheDecelerationThenTheSpeed) {
    // Scripted values come out in the order given, so 79 must land in the deceleration and 350 in
    // the speed. Swapping the two draws would swap the results.
    services->random.Script({79, 350});
    wheel.disc->SetActive(false);
    wheel.disc->SetActive(true);
    EXPECT_EQ(wheel.twich->velocity, 79);
    EXPECT_EQ(wheel.twich->scrollSpeed, 350);
}

// With a stake of 12.5, green pays 100 times as much (1250) and red or black twice (25). A lost
// spin leaves the balance as it was, so the stake is not taken by the wheel during these steps.
TEST_F(WheelTest, SettlementPaysTheStakeInTextsOfTheLanguage) {
    struct Row {
        const char* language;
        const char* bet;
        float stopAt;
        const char* headline;
        const char* amount;  // empty: the amount text stays hidden and unchanged
        float credited;
    } rows[] = {
        {"EN", "ColorGreen", kGreen, "you win", "you enrolled 1250 $", 1250},
        {"EN", "ColorRed", kRed, "you win", "you enrolled 25 $", 25},
        {"RU", "ColorBlack", kBlack, "вы выиграли", "вам зачислено 25 $", 25},
        {"RU", "ColorGreen", kGreen, "вы выиграли", "вам зачислено 1250 $", 1250},
        {"EN", "ColorRed", kGreen, "you lost", "", 0},
        {"RU", "ColorGreen", kBlack, "вы проиграли", "", 0},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(std::string(row.language) + " " + row.bet);
        services->prefs().SetString("Language", row.language);
        headline->gameObject().SetActive(false);
        amount->gameObject().SetActive(false);
        // The rows share one wheel, so the text of an earlier win has to be wiped or the "old"
        // check of a losing row would fail.
        amount->SetText("old");
        TurnTo(row.stopAt);
        // Credits add up over the rows; the balance is read anew so that the difference belongs to
        // this spin alone.
        float before = coins->CoinsLoad();
        SpinToStop(row.bet, 12.5f);
        EXPECT_FALSE(wheel.twich->twich);
        EXPECT_TRUE(headline->gameObject().activeSelf());
        EXPECT_EQ(headline->text(), row.headline);
        EXPECT_EQ(coins->CoinsLoad() - before, row.credited);
        if (row.credited > 0) {
            EXPECT_EQ(headline->color, (Color{0, 1, 0, 1}));
            EXPECT_EQ(amount->color, (Color{0, 1, 0, 1}));
            EXPECT_TRUE(amount->gameObject().activeSelf());
            EXPECT_EQ(amount->text(), row.amount);
        } else {
            EXPECT_EQ(headline->color, (Color{1, 0, 0, 1}));
            EXPECT_FALSE(amount->gameObject().activeSelf());
            EXPECT_EQ(amount->text(), "old");
        }
    }
}

TEST_F(WheelTest, TheRestingSectorIsSilentAndEveryLaterOneTicks) {
    EXPECT_EQ(audio->plays(), 0) << "the sector the pointer rests on";
    EXPECT_EQ(wheel.arrow->color->name(), "ColorGreen");
    // Each turn brings one new sector under the pointer, hence two plays in total.
    TurnTo(kBlack);
    TurnTo(kRed);
    EXPECT_EQ(audio->plays(), 2);
    EXPECT_EQ(wheel.arrow->color->name(), "ColorRed");

    wheel.arrow->gameObject().SetActive(false);
    EXPECT_FALSE(wheel.arrow->color) << "forgotten when the pointer is hidden";
    wheel.arrow->gameObject().SetActive(true);
    Frame();
    EXPECT_EQ(audio->plays(), 2) << "the first contact after enabling is silent again";
}

// At 10 degrees the green-black boundary runs through the middle of the pointer: a stop near it
// moves off it, on the side it falls, so the pointer stands in one sector only.
TEST_F(WheelTest, AStopOnTheLineBetweenTwoSectorsMovesOffItOnTheSideItFalls) {
    // 9.7 lies on the green side and 10.3 on the black one. Exactly 10 counts as black, so the
    // boundary belongs to the sector that follows.
    struct Row {
        float from;
        const char* color;
        float stop;
    } rows[] = {{9.7f, "ColorGreen", 10 - Twich::kEdgeMargin},
                {10.3f, "ColorBlack", 10 + Twich::kEdgeMargin},
                {10, "ColorBlack", 10 + Twich::kEdgeMargin}};
    for (auto& row : rows) {
        SCOPED_TRACE(row.from);
        TurnTo(row.from);
        SpinToStop(row.color, 1);
        // Moving off the line may take more frames than the one already run. The limit of 1000
        // keeps a spin that never ends from hanging the test.
        for (int frame = 0; frame < 1000 && wheel.twich->twich; ++frame) Frame();
        EXPECT_NEAR(wheel.disc->rect().rotation, row.stop, 1e-3);
        EXPECT_EQ(headline->text(), "you win");
        // The colour worked out from the angle must agree with the one the pointer paid for.
        EXPECT_EQ(Twich::ColorAt(layout.sectors, row.stop), row.color);
    }
}

// The disc is placed by the time elapsed, so frames of any length end on the planned angle.
TEST_F(WheelTest, TheDiscEndsOnThePlannedAngleHoweverTheFramesFall) {
    wheel.twich->scrollSpeed = 400;
    wheel.twich->velocity = 50;
    // The plan depends on the speed and deceleration, so they are set first. Betting on the
    // planned colour then means the spin has to win.
    const Twich::Stop plan = wheel.twich->PlanStop();
    EXPECT_EQ(plan.color, Twich::ColorAt(layout.sectors, plan.rotation));
    wheel.twich->Spin({plan.color, 1});
    // Long and short frames alternate, so a disc moved by a fixed step per frame would miss the
    // planned angle.
    for (int frame = 0; frame < 10000 && wheel.twich->twich; ++frame)
        scene.Tick(frame % 2 == 0 ? 1.0 / 24 : 1.0 / 144);
    EXPECT_FALSE(wheel.twich->twich);
    EXPECT_FLOAT_EQ(wheel.disc->rect().rotation, plan.rotation);
    EXPECT_EQ(headline->text(), "you win");
    // With no sectors there is no colour, and the answer is an empty name.
    EXPECT_EQ(Twich::ColorAt({}, 0), "");
    EXPECT_EQ(Twich::ColorAt(layout.sectors, kRed), "ColorRed");
    EXPECT_EQ(Twich::ColorAt(layout.sectors, kBlack), "ColorBlack");
}

TEST_F(WheelTest, AFullSpinSlowsToAStopAndSettlesOnce) {
    services->prefs().SetString("Language", "EN");
    wheel.twich->Spin({"ColorRed", 10});
    wheel.twich->scrollSpeed = 400;
    wheel.twich->velocity = 50;
    int frames = 0;
    while (wheel.twich->twich && frames < 10000) {
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 8 * 60, 2) << "400 / 50 seconds";
    // Slowing from 400 at 50 covers about 400 * 400 / (2 * 50) = 1600 degrees, more than four
    // turns of three sectors, which gives at least 12 ticks.
    EXPECT_GT(audio->plays(), 10) << "sectors passed the pointer";
    // The stopping colour is not chosen here, so the expected text follows from what the pointer
    // shows.
    const bool won = wheel.arrow->color->name() == "ColorRed";
    EXPECT_EQ(headline->text(), won ? "you win" : "you lost");
    float balance = coins->CoinsLoad();
    // Another second of frames would reveal a second payment.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(coins->CoinsLoad(), balance) << "settled once";
}

TEST(WheelContentTest, NoColourPaysBackItsStakeOnAverage) {
    WheelLayout wheel;
    // The loader returns an error text, empty on success. Stopping here matters, since the loop
    // below would check nothing on an empty layout.
    ASSERT_EQ(LoadWheelLayout(std::string(CASEROLL_CONTENT_DIR) + "/roulette.json", wheel), "");
    ASSERT_GE(wheel.colors.size(), 2u);
    for (auto& c : wheel.colors) {
        SCOPED_TRACE(c.name);
        EXPECT_GT(wheel.Share(c.name), 0);
        // Share times payout is the average return on a stake of 1. Green pays 100 times, so its
        // share must stay under 1/100, or 3.6 degrees; the 20 degrees used by the fixture above
        // would return about 5.6.
        EXPECT_LT(wheel.Share(c.name) * Twich::Payout(c.name, 1), 1);
    }
    EXPECT_EQ(Twich::Payout("ColorGreen", 12.5f), 1250);
}

}  // namespace
}  // namespace cr
