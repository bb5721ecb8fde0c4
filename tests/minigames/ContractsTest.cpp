/*
 * Plays the contract screen as a player does: skins are put in the inventory, the screen is
 * opened, cards are pressed and the contract is signed. Signing adds up the marked prices, refuses
 * a bad count or sum, then draws the prize from catalogue items priced near that sum. Each test
 * sets prices so that the possible prizes are known, and scripts the random numbers where the draw
 * could go either way. Results are read from the saved entries, written "saved id:catalogue id",
 * and from which panels are shown.
 */
#include <gmock/gmock.h>

#include "MiniGamesFixture.h"
#include "items/Drop.h"
#include "minigames/Contracts.h"
#include "platform/FileFaults.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace cr::test {
namespace {

using ::testing::ElementsAre;

constexpr const char* kScreen = "/Canvas/Center/MiniGamesContracts";
constexpr const char* kPicker = "/Canvas/Center/MiniGamesContracts/Picker/Content";
constexpr const char* kSign = "/Canvas/Center/MiniGamesContracts/SignBar/Sign";
constexpr const char* kMessages = "/Canvas/Center/MiniGamesContracts/ErrorPanel/Panel/";

class ContractsTest : public MiniGamesTest {
protected:
    // Keeps one skin per catalogue id, opens the screen and marks the cards at `marked`.
    void Prepare(const std::vector<int>& skins, const std::vector<std::size_t>& marked) {
        // Skins go in before the screen opens, since the picker builds its cards from the
        // inventory. The indexes in `marked` are card positions, not saved or catalogue ids, and
        // at() throws if one has no card.
        for (int id : skins) Keep(id);
        Open("Contracts", "MiniGamesContracts");
        contracts = Find(kScreen).GetComponent<Contracts>();
        for (auto i : marked) PressCard(*Cards(kPicker).at(i));
    }
    std::string Sum() const { return contracts->pricentText->text(); }
    bool MessageShown(const char* name) const { return Shown(std::string(kMessages) + name); }
    bool ResultShown() const { return Shown(std::string(kScreen) + "/PanelWinDrop"); }

    Contracts* contracts = nullptr;
};

TEST_F(ContractsTest, MarkingAndUnmarkingKeepsTheCountAndTheSum) {
    Prices(1, {{0, 0.1f}, {1, 0.2f}, {2, 2.5f}});
    Prepare({0, 1, 2}, {0, 1, 2});
    EXPECT_EQ(contracts->trueDrop, 3);
    EXPECT_EQ(Sum(), "contract amount: 2.8 $");
    EXPECT_TRUE(Cards(kPicker)[1]->gameObject().FindChild("True")->activeSelf());
    PressCard(*Cards(kPicker)[1]);
    EXPECT_FALSE(Cards(kPicker)[1]->gameObject().FindChild("True")->activeSelf());
    EXPECT_EQ(contracts->trueDrop, 2);
    EXPECT_EQ(Sum(), "contract amount: 2.6 $");
    // One click for the tile that opens the screen, three for marking and one for unmarking make
    // five.
    EXPECT_EQ(audio->plays(), 5) << "the tile and every card tap click";

    services->prefs().SetString("Language", "RU");
    Find(kScreen).SetActive(false);
    Find(kScreen).SetActive(true);
    EXPECT_EQ(contracts->trueDrop, 0);
    EXPECT_EQ(Sum(), "сумма контракта: 0 $") << "closing starts a fresh selection";
}

TEST_F(ContractsTest, RefusalsNameTheirReasonAndSpendNothing) {
    struct Row {
        std::vector<float> prices;
        // The rows sit on both edges of the accepted sum: 1 + 2 + 2 = 5 is refused and 2 + 2 + 2 =
        // 6 is signed, 2500 is signed and 2500.01 is refused. Two cards fail on their count even
        // though their sum of 2000 is in range.
        const char* message;  // empty: the contract is signed
    } rows[] = {
        {{1000, 1000}, "TextEror1"}, {{1, 2, 2}, "TextEror2"}, {{1000, 1000, 500.01f}, "TextEror2"},
        {{1000, 1000, 500}, ""},     {{2, 2, 2}, ""},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.prices));
        std::filesystem::remove(file());
        // Each signed row has prizes in just one window, so the unscripted draw succeeds whichever
        // window it tries first. A sum of 2500 finds the items at 3000 above it, a sum of 6 finds
        // only item 11 at 4 below it.
        Prices(3000, {{10, 3000}, {11, 4}});  // 11 lies in the lower window of a sum of 6
        std::vector<int> skins;
        std::vector<std::size_t> marked;
        for (std::size_t i = 0; i < row.prices.size(); ++i) {
            items->item[i].itemsPricent = row.prices[i];
            skins.push_back(static_cast<int>(i));
            marked.push_back(i);
        }
        Prepare(skins, marked);
        auto before = Entries();
        Press(kSign);
        if (*row.message) {
            EXPECT_TRUE(MessageShown(row.message));
            EXPECT_FALSE(ResultShown());
            EXPECT_EQ(Entries(), before);
        } else {
            EXPECT_TRUE(ResultShown());
            // Three skins spent and one won leave a single entry.
            EXPECT_EQ(Entries().size(), 1u);
        }
        // The rows share one scene, so the screen and its section are closed for the next row to
        // open them again with no card marked.
        Find(kScreen).SetActive(false);
        shell.sections[MenuShell::kMiniGames]->SetActive(false);
        Frame();
    }
}

TEST_F(ContractsTest, TheDrawPicksAWindowAndTheOtherWhenItIsEmpty) {
    // Three cards priced 3, 3 and 4 make a sum of 10; the rest of the catalogue is priced far off.
    struct Row {
        std::vector<std::pair<int, float>> window;
        // The first scripted number picks the window: 500 still means the upper one, 501 the
        // lower. The 0 scripted after it takes the first candidate. For a sum of 10 the upper
        // window is above 10 up to 15, the lower above 5 up to 10, so the spent cards at 3 and 4
        // are in neither.
        int r;
        std::vector<int> candidates;
    } rows[] = {
        {{{5, 10}, {6, 15}, {7, 5}, {8, 12}}, 500, {6, 8}},  // 1.5 S in, S out
        {{{5, 10}, {6, 15}, {7, 5}, {8, 12}}, 501, {5}},     // S in, 0.5 S out
        {{{5, 10}, {7, 5}}, 500, {5}},                       // upper empty: the lower one
        {{{6, 15}, {7, 5}}, 999, {6}},                       // lower empty: the upper one
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.r);
        std::filesystem::remove(file());
        auto prices = row.window;
        prices.insert(prices.end(), {{0, 3}, {1, 3}, {2, 4}});
        Prices(100, prices);
        Prepare({0, 1, 2}, {0, 1, 2});
        services->random.Script({static_cast<double>(row.r), 0});
        Press(kSign);
        EXPECT_EQ(contracts->idItemsContrack, row.candidates);
        ASSERT_EQ(Entries().size(), 1u);
        // Only the catalogue id after the colon is compared; the saved id in front of it is not
        // what these rows test.
        EXPECT_EQ(Entries()[0].substr(Entries()[0].find(':') + 1),
                  std::to_string(row.candidates[0]));
        Find(kScreen).SetActive(false);
        shell.sections[MenuShell::kMiniGames]->SetActive(false);
    }
}

TEST_F(ContractsTest, BothWindowsEmptyIsRefusedBeforeAnythingIsSpent) {
    // With a sum of 10 a prize must cost more than 5 and at most 15. The cards at 3 and 4 are too
    // cheap and everything else at 100 too dear.
    Prices(100, {{0, 3}, {1, 3}, {2, 4}});
    Prepare({0, 1, 2}, {0, 1, 2});
    const auto before = Entries();
    const int counter = services->prefs().GetInt("id");
    Press(kSign);
    EXPECT_TRUE(MessageShown("TextEror3"));
    EXPECT_FALSE(ResultShown());
    EXPECT_EQ(Entries(), before);
    // A refusal must not use up a saved id either, so the counter is compared as well as the
    // entries.
    EXPECT_EQ(services->prefs().GetInt("id"), counter);
}

TEST_F(ContractsTest, AContractSpendsExactlyTheMarkedSkinsAndShowsTheResult) {
    Prices(100, {{0, 3}, {1, 3}, {2, 4}, {3, 3}, {9, 12}});
    // Catalogue id 0 is kept twice, as saved ids 2 and 6, so spending has to go by saved id. The
    // marked prices 3 + 4 + 3 make 10, which puts item 9 at 12 in the upper window.
    Prepare({0, 1, 2, 3, 0}, {0, 2, 4});  // saved ids 2 to 6; 2, 4 and 6 are marked
    services->random.Script({0, 0});
    Press(kSign);
    EXPECT_THAT(Entries(), ElementsAre("3:1", "5:3", "7:9"))
        << "one new skin with the next saved id";
    EXPECT_EQ(services->prefs().GetInt("id"), 7);
    EXPECT_TRUE(ResultShown());
    EXPECT_FALSE(Shown(std::string(kScreen) + "/Picker"));
    EXPECT_FALSE(Shown(std::string(kScreen) + "/SignBar"));
    EXPECT_EQ(contracts->win.nameSkinsText->text(), "Skin 9");
    EXPECT_EQ(contracts->win.DropWinPricent->text(), "12 $");
    EXPECT_EQ(contracts->win.DropWinSpriteColor->color, *items->RarityColor(9));
    ASSERT_EQ(contracts->win.SpawnPointDropWinSprite->childCount(), 1u);
    EXPECT_EQ(contracts->win.SpawnPointDropWinSprite->GetChild(0)->rect().LocalPosition(),
              (Vec2{0, -50}));

    Press(std::string(kScreen) + "/PanelWinDrop/Done");
    EXPECT_FALSE(ResultShown());
    EXPECT_EQ(contracts->trueDrop, 0);
    // Two unmarked skins and the new one make three cards.
    EXPECT_EQ(Cards(kPicker).size(), 3u) << "the picker shows the inventory as it is now";
}

TEST_F(ContractsTest, TheDoubledRewardAddsOneCopyOncePerContract) {
    Prices(100, {{0, 3}, {1, 3}, {2, 4}, {9, 12}});
    Prepare({0, 1, 2}, {});
    contracts->RewardX2();
    EXPECT_EQ(Entries().size(), 3u) << "no contract yet";
    for (std::size_t i = 0; i < 3; ++i) PressCard(*Cards(kPicker)[i]);
    // No script is needed: item 9 at 12 is the only candidate for a sum of 10, so either window
    // draw ends with it.
    Press(kSign);
    EXPECT_TRUE(Shown(std::string(kScreen) + "/PanelWinDrop/RewardX2"));
    contracts->RewardX2();
    contracts->RewardX2();
    // The three spent skins had saved ids 2 to 4, so the prize is 5 and its copy 6. A third entry
    // would mean the second call had paid again.
    EXPECT_THAT(Entries(), ElementsAre("5:9", "6:9"));
    EXPECT_FALSE(Shown(std::string(kScreen) + "/PanelWinDrop/RewardX2")) << "paid once";
}

// One failed step of the file writes (EIO), wherever it falls, spends none of the marked skins
// unless the result is given; the player hears of it each time and can sign again.
TEST_F(ContractsTest, AFailedWriteAtAnyStepSpendsNothingAndIsTold) {
    Prices(100, {{0, 3}, {1, 3}, {2, 4}, {9, 12}});
    Prepare({0, 1, 2, 5}, {0, 1, 2});
    const auto before = Entries();
    inventory->messageWindow = scene.root().AddChild("MessageWindow");
    inventory->messageText = scene.root().AddChild("Message").AddComponent<Text>("");
    int failedSteps = 0;
    // Each pass fails one step later than the pass before. A refused signing leaves the cards
    // marked, so pressing the sign again repeats the same contract. The limit of 40 only stops the
    // loop if no signing ever succeeds.
    for (int step = 1; step < 40; ++step) {
        SCOPED_TRACE(step);
        // Cleared on each pass, so that a message left from an earlier failure cannot pass for
        // this one.
        inventory->messageText->SetText("");
        // Scripted anew on each pass, so every attempt draws the same prize.
        services->random.Script({0, 0});
        FileFaults fault(step);
        Press(kSign);
        // The result appears once the failing step lies past the point where the contract counts
        // as done, or past its last step. The fault may then not have fired, so it is checked only
        // after this exit.
        if (ResultShown()) break;
        ASSERT_TRUE(fault.failed());
        ++failedSteps;
        EXPECT_EQ(Entries(), before);
        EXPECT_FALSE(inventory->messageText->text().empty());
    }
    EXPECT_TRUE(ResultShown());
    // The prize has saved id 6, right after the four kept skins, so the failed attempts used up no
    // ids.
    EXPECT_THAT(Entries(), ElementsAre("5:5", "6:9"));
    EXPECT_GE(failedSteps, 8) << "the journal's and the file's writes were each failed";
}

}  // namespace
}  // namespace cr::test
