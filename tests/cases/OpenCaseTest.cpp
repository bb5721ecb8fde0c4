/*
 * Plays case openings on the real panel, from payment to the moment the prize is sold, kept or
 * paid double. Prepare sets the price and the groups, simulateCases takes the price and fills the
 * strip, and a cell is handed over either by the strip stopping or by a direct call to Win, which
 * ends the roll and shows the prize. SellEndSaveDrop or SellX2 then settles it. Scripted random
 * numbers are used up in order, so a test must script them right before the call that draws them.
 * The doubled sale tests add a scripted ad network and begin with a prize already on show.
 */
#include <gmock/gmock.h>

#include "cases/CaseCards.h"
#include "cases/CaseFixture.h"
#include "cases/CasesScene.h"
#include "cases/OpenCase.h"
#include "cases/ScrollScript.h"
#include "items/Drop.h"
#include "items/Journal.h"
#include "platform/ads/AdPlayer.h"
#include "platform/store/AtomicFile.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "shell/Advertising.h"
#include "shell/ScriptedAdNetwork.h"

namespace cr {
namespace {

// The real case panel, with a case prepared by hand.
class OpenCaseTest : public testing::CaseSceneTest {
protected:
    OpenCaseTest() : roll(BuildCasePanel(scene.root())), panel(roll.gameObject()) {
        Frame();
        panel.SetActive(true);
        // Wake the strip, so that a roll draws only its cells.
        roll.sp->SetActive(true);
        // Hiding the strip draws the motion of the next roll, so those numbers are used up here
        // and not taken from a test's script.
        roll.sp->SetActive(false);
    }

    // A case of `price` whose groups hold the given ids.
    void Prepare(float price, std::array<std::vector<int>, kRollGroupCount> groups) {
        // Assignment replaces what a group held, so one test can prepare several cases in turn.
        // Groups count from 1 and the array from 0.
        roll.pricentCase = price;
        roll.nameCase = "Тестовый";
        for (int g = 1; g <= kRollGroupCount; ++g)
            roll.Group(g) = groups[static_cast<std::size_t>(g - 1)];
    }
    GameObject& Lenta() const { return *panel.Find("Roll/Lenta"); }
    // Cells are found by name, Drop0 to Drop69, and dereferenced without a check, so call this
    // only after a roll has filled the strip.
    Drop& Cell(int i) const {
        return *Lenta().FindChild("Drop" + std::to_string(i))->GetComponent<Drop>();
    }
    bool BackInteractable() const {
        return panel.FindChild("Back")->GetComponent<Button>()->interactable;
    }

    // The panel is taken from roll in the constructor, so roll must stay declared first: members
    // are initialised in declaration order.
    OpenCase& roll;
    GameObject& panel;
};

TEST_F(OpenCaseTest, BalanceEqualToThePriceRollsAndLeavesNothing) {
    int cheap = Skin(5);
    // 12.5 is exact in a float, so paying the whole balance leaves exactly 0.
    coins->CoinsSave(12.5f);
    Prepare(12.5f, {{{cheap}, {}, {}, {}, {}}});
    roll.simulateCases();

    EXPECT_EQ(coins->CoinsLoad(), 0);
    EXPECT_TRUE(roll.open);
    EXPECT_TRUE(panel.FindChild("Roll")->activeSelf());
    EXPECT_FALSE(panel.FindChild("Case")->activeSelf());
    EXPECT_FALSE(BackInteractable());
    ASSERT_EQ(Lenta().childCount(), 70u);
    // 349 of 1000 draws pick groups 2 to 5, but those are empty here and each such draw falls back
    // to group 1.
    for (int i = 0; i < 70; ++i) {
        EXPECT_EQ(Cell(i).idItems, cheap) << "every cell from group 1 when everything is cheap";
        EXPECT_EQ(Cell(i).itemsGroupName, "idItemsGroupOne");
        EXPECT_EQ(Cell(i).gameObject().GetComponent<Image>()->color, items->colors[0]);
    }
    EXPECT_EQ(Cell(69).textName->text(), items->item[static_cast<std::size_t>(cheap)].name);
}

// The prize is known before the strip moves and recorded with the payment; the strip then stops
// on exactly that cell however the frames fall, so a roll cut short can be finished as drawn.
TEST_F(OpenCaseTest, TheRollRecordsItsPrizeWithThePaymentAndStopsOnIt) {
    // The strip moves in world units while its cells are laid out in layout units, so the scale
    // must be set before a roll whose stopping place matters.
    scene.SetLayoutUnitsPerWorldUnit(kLayoutUnitsPerWorldUnit);
    std::vector<int> skins;
    // Eight different skins from 0.1 to 0.8, all within the case price of 1, so that a wrong cell
    // would probably show a different id.
    for (int i = 0; i < 8; ++i) skins.push_back(Skin(0.1f * static_cast<float>(i + 1)));
    coins->CoinsSave(10);
    Prepare(1, {{skins, {}, {}, {}, {}}});
    roll.simulateCases();
    // A second journal on the same folder reads what is on disk while the roll is still running.
    Journal::Leftover left = Journal(dataDir, services->prefs(), services->log).Read();
    ASSERT_TRUE(left.change);
    PlayerChange outcome;
    ASSERT_TRUE(FromJson(left.change->pending, outcome));
    ASSERT_EQ(outcome.gained.size(), 1u) << left.change->pending.dump();
    // Beside the player's change, the pending entry holds what the strip shows: the index of the
    // prize cell, the ids of the cells and the stopping position.
    const int index = left.change->pending["shown"]["prize"].get<int>();
    EXPECT_EQ(outcome.gained[0].second, Cell(index).idItems);
    EXPECT_EQ(left.change->pending["shown"]["cells"].size(), 70u);
    // One frame of 1/24 s, then two of 1/75 s, to vary the step. The limit of 3000 frames, about
    // 68 seconds, ends the loop if the strip never stops.
    for (int frame = 0; frame < 3000 && roll.open; ++frame)
        scene.Tick(frame % 3 == 0 ? 1.0 / 24 : 1.0 / 75);
    EXPECT_EQ(roll.winObjectCell(), &Cell(index).gameObject());
    const auto& stop = left.change->pending["shown"]["stop"];
    // Compared exactly: the uneven frames must not leave the strip even slightly short of the
    // recorded stop or past it.
    EXPECT_EQ(Lenta().rect().anchoredPosition, (Vec2{stop[0].get<float>(), stop[1].get<float>()}));
}

TEST_F(OpenCaseTest, TooLowABalanceShowsTheNoticeAndTakesNothing) {
    coins->CoinsSave(12.49f);
    Prepare(12.5f, {{{Skin(5)}, {}, {}, {}, {}}});
    roll.simulateCases();
    EXPECT_TRUE(roll.noBalans->activeInHierarchy());
    EXPECT_EQ(coins->CoinsLoad(), 12.49f);
    EXPECT_FALSE(roll.open);
    EXPECT_EQ(Lenta().childCount(), 0u);
    EXPECT_TRUE(BackInteractable());

    panel.SetActive(false);
    // The notice's own flag is asked, because hiding a parent alone would leave that flag set and
    // the notice would return with the panel.
    EXPECT_FALSE(roll.noBalans->activeSelf()) << "the notice goes with the panel";
}

TEST_F(OpenCaseTest, EmptyExpensiveGroupsHandTheirDrawsToCheaperOnes) {
    // At a case price of 1 these belong to groups 1, 2, 3 and 4.
    int one = Skin(1), two = Skin(2), three = Skin(3), four = Skin(8);
    // `r` is the draw from 0 to 999. 997 picks group 5 and goes down to the nearest filled group.
    // 651 and 820 are the ends of group 2, which is empty in those rows, so group 1 serves them;
    // 821 is the first draw of group 3.
    struct Row {
        std::array<std::vector<int>, kRollGroupCount> groups;
        int r;
        const char* used;
        int id;
    } rows[] = {
        {{{{one}, {two}, {three}, {four}, {}}}, 997, "idItemsGroupFour", four},
        {{{{one}, {two}, {three}, {}, {}}}, 997, "idItemsGroupThree", three},
        {{{{one}, {}, {}, {}, {}}}, 997, "idItemsGroupOne", one},
        {{{{one}, {}, {three}, {four}, {}}}, 651, "idItemsGroupOne", one},
        {{{{one}, {}, {three}, {four}, {}}}, 820, "idItemsGroupOne", one},
        {{{{one}, {}, {three}, {four}, {}}}, 821, "idItemsGroupThree", three},
    };
    for (auto& row : rows) {
        coins->CoinsSave(10);
        Prepare(1, row.groups);
        // Each cell takes two numbers, first the group draw and then the index within the group.
        // Only cell 0 is scripted and checked.
        services->random.Script({static_cast<double>(row.r), 0});
        roll.simulateCases();
        EXPECT_EQ(Cell(0).itemsGroupName, row.used) << row.r;
        EXPECT_EQ(Cell(0).idItems, row.id) << row.r;
        // Puts the panel back to the case view, so that Cell(0) in the next row comes from a fresh
        // strip.
        roll.CloseResult();
        Frame();
    }
}

TEST_F(OpenCaseTest, EveryOccurrenceInAGroupIsOneChoice) {
    int a = Skin(1), b = Skin(1);
    coins->CoinsSave(10);
    Prepare(1, {{{a, b, a}, {}, {}, {}, {}}});
    // Three pairs: draw 0 picks group 1 each time, then index 0, 1 and 2. Duplicates are not
    // merged, so `a` holds two of the three chances.
    services->random.Script({0, 0, 0, 1, 0, 2});
    roll.simulateCases();
    EXPECT_EQ(Cell(0).idItems, a);
    EXPECT_EQ(Cell(1).idItems, b);
    EXPECT_EQ(Cell(2).idItems, a);
}

// Regression: with no skin at most the case price every draw falls to an empty group 1.
TEST_F(OpenCaseTest, ACaseWithNothingInGroupOneIsNotOpenedAndCostsNothing) {
    coins->CoinsSave(10);
    // A price of 2 against 1 belongs to group 2. Draws 0 to 650 would still pick the empty group
    // 1, and falling back only goes down, so the case has to be refused before any payment.
    Prepare(1, {{{}, {Skin(2)}, {}, {}, {}}});
    roll.simulateCases();
    EXPECT_EQ(coins->CoinsLoad(), 10);
    EXPECT_FALSE(roll.open);
    EXPECT_EQ(Lenta().childCount(), 0u);
    EXPECT_TRUE(services->log.Contains("no skin priced at most its price"));
}

TEST_F(OpenCaseTest, ThePrizePanelShowsTheCellsSkinInItsRarityColour) {
    int prize = Skin(0.3f, 4, "AWP | Test Flame");
    coins->CoinsSave(10);
    Prepare(1, {{{prize}, {}, {}, {}, {}}});
    roll.simulateCases();
    // One skin fills the whole strip, so any cell gives the same prize, and calling Win directly
    // spares running the strip.
    GameObject& cell = Cell(33).gameObject();
    roll.Win(cell);

    OpenCase::WinDrop& w = roll.winObj;
    EXPECT_FALSE(roll.open);
    EXPECT_EQ(roll.winObjectCell(), &cell);
    EXPECT_TRUE(w.PanelWinDrop->activeInHierarchy());
    EXPECT_EQ(w.nameSkinsText->text(), "AWP | Test Flame");
    EXPECT_EQ(w.DropWinPricent->text(), "0.3 $");
    // Rarities count from 1 and colours from 0, so rarity 4 takes colors[3].
    EXPECT_EQ(w.DropWinSpriteColor->color, items->colors[3]);
    ASSERT_EQ(w.SpawnPointDropWinSprite->childCount(), 1u);
    GameObject& picture = *w.SpawnPointDropWinSprite->GetChild(0);
    EXPECT_EQ(picture.GetComponent<Image>()->sprite,
              items->item[static_cast<std::size_t>(prize)].items);
    EXPECT_EQ(picture.rect().LocalPosition(), (Vec2{0, -50}));
}

TEST_F(OpenCaseTest, SellingAPrizePricedPoint3AddsPoint3AndReturnsToTheCaseView) {
    int prize = Skin(0.3f, 2);
    coins->CoinsSave(10);
    Prepare(1, {{{prize}, {}, {}, {}, {}}});
    roll.simulateCases();
    EXPECT_EQ(coins->CoinsLoad(), 9);
    roll.Win(Cell(30).gameObject());
    services->random.Script({-16.5, 2.7});  // the strip's next motion, drawn as it resets
    roll.SellEndSaveDrop(true);

    // 10 - 1 + 0.3, compared with float tolerance because 0.3 has no exact binary form.
    EXPECT_FLOAT_EQ(coins->CoinsLoad(), 9.3f);
    EXPECT_FALSE(roll.winObj.PanelWinDrop->activeSelf());
    EXPECT_TRUE(panel.FindChild("Case")->activeSelf());
    EXPECT_FALSE(panel.FindChild("Roll")->activeSelf());
    EXPECT_TRUE(BackInteractable());
    Frame();
    EXPECT_EQ(Lenta().childCount(), 0u);

    // The next press starts a fresh strip with the new motion.
    roll.simulateCases();
    EXPECT_EQ(Lenta().childCount(), 70u);
    EXPECT_EQ(Lenta().rect().anchoredPosition, ScrollScript::kStartPosition);
    // No frame has passed since the press, so the strip still has its full starting speed.
    EXPECT_EQ(Lenta().GetComponent<ScrollScript>()->speed(), -16.5f);
    EXPECT_EQ(Lenta().GetComponent<ScrollScript>()->deceleration(), 2.7f);
}

TEST_F(OpenCaseTest, KeepingAPrizeOnAFreshInstallAddsSavedId2) {
    int prize = 12;  // 0.75 in the test catalogue
    coins->CoinsSave(10);
    Prepare(1, {{{prize}, {}, {}, {}, {}}});
    roll.simulateCases();
    roll.Win(Cell(35).gameObject());
    roll.SellEndSaveDrop(false);

    // The whole text is compared, so a change in layout or attribute order fails here too.
    EXPECT_EQ(ReadWholeFile(dataDir / "Date.xml"),
              "<root>\n  <InventoryDrop id=\"2\" idItems=\"12\" />\n</root>");
    // The preference holds the id just given out, not the next free one.
    EXPECT_EQ(services->prefs().GetInt("id"), 2);
    EXPECT_EQ(coins->CoinsLoad(), 9) << "keeping pays nothing";
    EXPECT_FALSE(roll.winObj.PanelWinDrop->activeSelf());
    EXPECT_TRUE(panel.FindChild("Case")->activeSelf());
    Frame();
    EXPECT_EQ(roll.winObj.SpawnPointDropWinSprite->childCount(), 0u)
        << "the prize picture goes with the panel";
}

// Regression: a prize the inventory file cannot take must not vanish with the panel.
TEST_F(OpenCaseTest, APrizeTheFileCannotTakeStaysOnThePanelToBeSold) {
    int prize = Skin(0.7f, 3);
    coins->CoinsSave(10);
    Prepare(1, {{{prize}, {}, {}, {}, {}}});
    roll.simulateCases();
    roll.Win(Cell(35).gameObject());
    inventory->path = (dataDir / "gone" / "Date.xml").string();  // a folder that is not there
    // The failed save must leave both the panel and its prize in place; the sale after it then
    // pays 9 + 0.7.
    roll.SellEndSaveDrop(false);
    EXPECT_TRUE(roll.winObj.PanelWinDrop->activeSelf());
    roll.SellEndSaveDrop(true);
    EXPECT_FLOAT_EQ(coins->CoinsLoad(), 9.7f);
    EXPECT_FALSE(roll.winObj.PanelWinDrop->activeSelf());
}

// The doubled sale with rewarded videos on "Camera" and a player for their spots.
class DoubledSaleTest : public OpenCaseTest {
protected:
    // Each test starts with 9 coins, 10 less the case price of 1, and a prize of 0.7 on the panel
    // that is neither sold nor kept.
    void SetUp() override {
        OpenCaseTest::SetUp();
        auto scripted = std::make_unique<test::ScriptedAdNetwork>();
        // The services take ownership of the network below, so the raw pointer has to be fetched
        // before the move.
        network = scripted.get();
        services->SetAds(std::move(scripted));
        player = &scene.root().AddChild("AdPlayer").AddComponent<AdPlayer>();
        ads = &camera->AddComponent<Advertising>();
        notice = &scene.root().AddChild("NoVideoReady");
        notice->SetActive(false);
        ads->notReadyRewardVideo = *notice;
        ads->InitializedAdNetwork(true);
        coins->CoinsSave(10);
        prize = Skin(0.7f, 3);
        Prepare(1, {{{prize}, {}, {}, {}, {}}});
        roll.simulateCases();
        roll.Win(Cell(35).gameObject());
    }
    // Counts a second as 60 frames, then closes the player whether or not the spot has ended. The
    // last frame lets the outcome reach the sale.
    void Watch(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Frame();
        player->Close();
        Frame();
    }
    bool PrizeShown() const { return roll.winObj.PanelWinDrop->activeSelf(); }

    test::ScriptedAdNetwork* network = nullptr;
    AdPlayer* player = nullptr;
    Advertising* ads = nullptr;
    GameObject* notice = nullptr;
    int prize = 0;
};

// Regression: with no video ready the doubled sale used to close the panel and lose the prize.
TEST_F(DoubledSaleTest, WithNoVideoReadyThePrizeStaysOnThePanel) {
    // The network's `ready` flag is left as it was, so the request ends in the notice instead of a
    // video.
    roll.SellX2();
    Frame();
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_TRUE(PrizeShown());
    EXPECT_FLOAT_EQ(coins->CoinsLoad(), 9);
    roll.SellEndSaveDrop(false);
    // An entry reads as saved id, colon, skin id; the first prize kept gets id 2.
    EXPECT_THAT(Entries(), ::testing::ElementsAre("2:" + std::to_string(prize)))
        << "the prize can still be kept";
}

// Regression: a video closed before its end used to leave the player with neither prize nor pay.
TEST_F(DoubledSaleTest, AVideoClosedEarlyLeavesThePrizeToKeepOrSell) {
    network->ready = true;
    roll.SellX2();
    // This time must stay below kSpotSeconds, or the spot would end and pay.
    Watch(2);
    EXPECT_TRUE(PrizeShown());
    EXPECT_FLOAT_EQ(coins->CoinsLoad(), 9);
    roll.SellEndSaveDrop(true);
    EXPECT_FLOAT_EQ(coins->CoinsLoad(), 9.7f);
    EXPECT_FALSE(PrizeShown());
    EXPECT_FALSE(std::filesystem::exists(file())) << "nothing kept";
}

TEST_F(DoubledSaleTest, AWatchedVideoPaysTwiceThePriceOnceAndOnlyThenTakesThePrize) {
    network->ready = true;
    roll.SellX2();
    EXPECT_TRUE(PrizeShown()) << "still there while the video plays";
    // Watch cuts the frame count down to a whole number; the extra 0.2 s, 12 frames, makes sure
    // the spot's end is passed.
    Watch(test::ScriptedAdNetwork::kSpotSeconds + 0.2);
    EXPECT_FLOAT_EQ(coins->CoinsLoad(), 9 + 0.7f + 0.7f);
    EXPECT_FALSE(PrizeShown());
    EXPECT_TRUE(panel.FindChild("Case")->activeSelf());
    EXPECT_FALSE(std::filesystem::exists(file())) << "a sold prize is not kept";
    // The prize has already been paid for, so a second sale must find nothing to sell and leave
    // the balance at 10.4.
    roll.SellEndSaveDrop(true);
    Frame();
    EXPECT_FLOAT_EQ(coins->CoinsLoad(), 9 + 0.7f + 0.7f) << "a closed panel sells nothing more";
}

}  // namespace
}  // namespace cr
