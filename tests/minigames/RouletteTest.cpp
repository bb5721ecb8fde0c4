/*
 * Plays the roulette screen from bet to payout and checks the messages, the marks, what is spent
 * and what is paid. A round goes through Prepare, Choose, the Bet button, Spin and RunOut: the
 * skin leaves the inventory when the spin starts, and the coins come when the wheel settles. The
 * wheel moves only as frames are stepped, so tests can look at a spin halfway, leave the screen or
 * read the journal before the outcome is paid. Scripted draws fix the deceleration and the speed
 * where a test needs a known result.
 */
#include <gmock/gmock.h>

#include "MiniGamesFixture.h"
#include "items/Drop.h"
#include "items/Journal.h"
#include "minigames/Arrow.h"
#include "minigames/Roulette.h"
#include "minigames/Twich.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"

namespace cr::test {
namespace {

using ::testing::ElementsAre;

constexpr const char* kScreen = "/Canvas/Center/MiniGamesRoulette";
constexpr const char* kList = "/Canvas/Center/MiniGamesRoulette/Choice/ChoiceDrop/Viewport/Content";
constexpr const char* kColors = "/Canvas/Center/MiniGamesRoulette/Choice/Colors/";
constexpr const char* kBet = "/Canvas/Center/MiniGamesRoulette/Choice/Bet";
constexpr const char* kWheel = "/Canvas/Center/MiniGamesRoulette/Roulette/";

class RouletteTest : public MiniGamesTest {
protected:
    // Also serves to come back to the screen: with an empty list it adds no skins and just opens
    // the roulette again.
    void Prepare(const std::vector<int>& skins) {
        for (int id : skins) Keep(id);
        Open("Roulette", "MiniGamesRoulette");
        roulette = Find(kScreen).GetComponent<Roulette>();
        twich = Find(std::string(kWheel) + "WheelFrame/Disc").GetComponent<Twich>();
    }
    void Choose(const char* color, std::size_t card) {
        Press(std::string(kColors) + color);
        PressCard(*Cards(kList).at(card));
    }
    std::string Message() const {
        return Find(std::string(kScreen) + "/Error/Panel/Text").GetComponent<Text>()->text();
    }
    std::string Headline() const {
        return Find(std::string(kWheel) + "Headline").GetComponent<Text>()->text();
    }
    // Steps frames until the wheel has settled.
    void RunOut() {
        // The frame limit ends the wait for a wheel that never settles, and the assertion then
        // fails the test instead of letting it hang.
        for (int frame = 0; frame < 3000 && twich->twich; ++frame) Frame();
        ASSERT_FALSE(twich->twich);
    }
    // Bets the 12.5 $ skin, the second of three, on green and starts the spin; returns the
    // balance before any payout.
    float BetAndSpin() {
        Prices(1, {{3, 12.5f}});
        Prepare({1, 3, 5});
        Choose("ColorGreen", 1);
        Press(kBet);
        Frame();
        Press(std::string(kWheel) + "Spin");
        // Read after the start, as the payout comes only at the stop; a caller subtracts it from
        // the later balance to get the win.
        return coins->CoinsLoad();
    }
    bool Interactable(const char* button) const {
        return Find(std::string(kWheel) + button).GetComponent<Button>()->interactable;
    }

    Arrow* wheel() const { return twich->arrow.get(); }

    Roulette* roulette = nullptr;
    Twich* twich = nullptr;
};

TEST_F(RouletteTest, TheBetAsksForTheColourFirstThenTheSkin) {
    struct Row {
        const char* language;
        bool color;
        const char* message;
    } rows[] = {
        {"EN", false, "choose a color for your bet"},
        {"EN", true, "select an item rates"},
        {"RU", false, "выберите цвет для ставки"},
        {"RU", true, "Выберите предмет для ставки"},
    };
    Prepare({1});
    for (auto& row : rows) {
        SCOPED_TRACE(row.message);
        // Set before the screen is shown again, so both the screen and the message are in the
        // row's language.
        services->prefs().SetString("Language", row.language);
        Find(kScreen).SetActive(false);  // closing forgets the choices
        Find(kScreen).SetActive(true);
        if (row.color) Press(std::string(kColors) + "ColorRed");
        Press(kBet);
        EXPECT_TRUE(Shown(std::string(kScreen) + "/Error"));
        EXPECT_EQ(Message(), row.message);
        EXPECT_TRUE(Shown(std::string(kScreen) + "/Choice"));
        // Closes the message, so that the next row has to bring it up again itself.
        Press(std::string(kScreen) + "/Error/Panel/OK");
    }
    EXPECT_THAT(SavedIds(), ElementsAre(2)) << "nothing is spent";
}

TEST_F(RouletteTest, ASecondChoiceUnmarksTheFirstAndTheBetTakesTheChosenCard) {
    Prepare({1, 2, 3});
    Choose("ColorRed", 0);
    Choose("ColorGreen", 2);
    auto marked = [&](GameObject& o) { return o.FindChild("True")->activeSelf(); };
    EXPECT_FALSE(marked(Find(std::string(kColors) + "ColorRed")));
    EXPECT_TRUE(marked(Find(std::string(kColors) + "ColorGreen")));
    EXPECT_FALSE(marked(Cards(kList)[0]->gameObject()));
    EXPECT_TRUE(marked(Cards(kList)[2]->gameObject()));
    Press(kBet);
    // Card 2 holds catalogue id 3 under saved id 4. The two differ on purpose, so a mix-up of the
    // ids would show.
    EXPECT_EQ(roulette->idItems, 3);
    EXPECT_EQ(roulette->idSaveItems, 4);
    EXPECT_EQ(Find(std::string(kWheel) + "Bet").GetComponent<Text>()->text(),
              "Bet: Skin 3, 4 $ on Green");
    EXPECT_TRUE(Shown(std::string(kScreen) + "/Roulette"));
    EXPECT_FALSE(Shown(std::string(kScreen) + "/Choice"));
    EXPECT_THAT(SavedIds(), ElementsAre(2, 3, 4)) << "nothing is spent before the spin";
}

TEST_F(RouletteTest, TheOddsOfEachColourAreShownOnTheBetScreen) {
    // The odds are there without a bet or a single owned skin.
    Prepare({});
    auto odds = [&](const char* color) {
        return Find(std::string(kColors) + color + "/Odds").GetComponent<Text>()->text();
    };
    EXPECT_EQ(odds("ColorGreen"), "5.56% · ×100");
    // With black at the same odds as red, the three add up to the whole: 47.22 + 47.22 + 5.56 =
    // 100.
    EXPECT_EQ(odds("ColorRed"), "47.22% · ×2");
}

TEST_F(RouletteTest, ASpinTakesOnlyTheBetSkinLocksTheButtonsAndPaysAtTheStop) {
    // Deceleration and speed: slow enough to stay on the green sector the pointer rests on.
    services->random.Script({100, 1});
    const float before = BetAndSpin();
    // Checked before the wheel stops: the stake, saved id 3, is already gone and the other two are
    // untouched.
    EXPECT_THAT(SavedIds(), ElementsAre(2, 4));
    EXPECT_FALSE(Interactable("Spin"));
    EXPECT_FALSE(Interactable("Header/Back"));
    RunOut();
    EXPECT_EQ(Headline(), "you win");
    // 12.5 $ on green at ×100 pays 1250.
    EXPECT_EQ(coins->CoinsLoad() - before, 1250);
    EXPECT_TRUE(Shown(std::string(kWheel) + "Again"));
    EXPECT_FALSE(Shown(std::string(kWheel) + "Spin"));
    EXPECT_FALSE(Interactable("Spin")) << "locked until the roulette is closed";

    Press(std::string(kWheel) + "Again");
    EXPECT_TRUE(Shown(std::string(kScreen) + "/Choice"));
    EXPECT_FALSE(Shown(std::string(kWheel) + "Headline"));
    ASSERT_EQ(Cards(kList).size(), 2u) << "the bet skin is gone from the list";
    // The list was filled again on the way back, and its cards stand for the two skins left in the
    // file.
    EXPECT_EQ(Cards(kList)[0]->idSaveItems, 2);
    EXPECT_EQ(Cards(kList)[1]->idSaveItems, 4);
}

// Leaving mid-spin and coming back shows the wheel with the spin's own bet and outcome; no new
// bet can be chosen until it has settled.
TEST_F(RouletteTest, ASpinLeftPausedIsShownWithItsOwnBetUntilItSettles) {
    services->random.Script({100, 2});  // deceleration and speed: it stops in two frames
    const float before = BetAndSpin();
    const std::string bet = roulette->betText->text();
    // Leaves through the bottom bar, since the wheel's own Back button is locked during a spin.
    Press("/Canvas/BottomBar/CasesButton");
    Frame();
    EXPECT_FALSE(Shown(kScreen));
    Prepare({});
    EXPECT_TRUE(Shown(std::string(kScreen) + "/Roulette"));
    EXPECT_FALSE(Shown(std::string(kScreen) + "/Choice"));
    EXPECT_EQ(roulette->betText->text(), bet);
    roulette->MakeBet();  // however it is reached, a second bet waits for the spin
    EXPECT_EQ(roulette->betText->text(), bet);
    EXPECT_FALSE(Interactable("Spin"));
    // Passes an empty stake. If it took the place of the running one, the payout below would not
    // be 1250.
    twich->Spin({});  // a stray second start must not replace the stake
    RunOut();
    EXPECT_EQ(Headline(), "you win") << "green, as bet when the spin started";
    EXPECT_EQ(coins->CoinsLoad() - before, 1250);
    EXPECT_THAT(SavedIds(), ElementsAre(2, 4));
}

// The outcome is known before the disc turns and recorded with the stake, so a spin cut short
// can be finished as drawn; the disc then settles on exactly that outcome.
TEST_F(RouletteTest, TheSpinRecordsItsOutcomeWithTheStakeAndSettlesOnIt) {
    // Twelve spins from the seeded generator, so the recorded outcome is checked against different
    // stops of the wheel.
    for (int spin = 0; spin < 12; ++spin) {
        SCOPED_TRACE(spin);
        // Each round keeps three more skins beside those left over, so card 1 is not the 12.5 $
        // skin every time: in the second round it is saved id 4, priced 1. This is why the payout
        // is compared with the recorded one and not with a fixed sum.
        const float before = BetAndSpin();
        // A second journal over the same directory reads what a fresh start of the game would find
        // while the spin is still running.
        Journal::Leftover left = Journal(dir.path(), services->prefs(), services->log).Read();
        ASSERT_TRUE(left.change);
        PlayerChange outcome;
        ASSERT_TRUE(FromJson(left.change->pending, outcome));
        // A missing colour comes back as an empty string, and the next line then fails and prints
        // the whole pending record.
        const std::string color = left.change->pending["shown"].value("color", "");
        ASSERT_FALSE(color.empty()) << left.change->pending.dump();
        RunOut();
        EXPECT_EQ(wheel()->color->name(), color) << "the pointer stands in the recorded sector";
        // The bet is on green in each round, so only a green stop wins.
        EXPECT_EQ(Headline(), color == "ColorGreen" ? "you win" : "you lost");
        EXPECT_EQ(coins->CoinsLoad() - before, outcome.paid);
        Press(std::string(kWheel) + "Again");
        Frame();
    }
}

TEST_F(RouletteTest, ASkinGoneSinceTheBetWasMadeIsNotSpun) {
    Prepare({1, 3});
    Choose("ColorRed", 1);
    Press(kBet);
    // Takes saved id 3, the skin just bet, out of the file behind the roulette's back; the spin
    // has to look for it again.
    inventory->CraftingDropDellit(3);  // spent elsewhere meanwhile
    Press(std::string(kWheel) + "Spin");
    EXPECT_FALSE(twich->twich);
    EXPECT_TRUE(Shown(std::string(kScreen) + "/Error"));
    EXPECT_EQ(Message(), "This item is no longer in your inventory");
    EXPECT_THAT(SavedIds(), ElementsAre(2));
    // A refused spin must not lock the buttons as a started one does, or the player could not go
    // on.
    EXPECT_TRUE(Interactable("Spin"));
}

}  // namespace
}  // namespace cr::test
