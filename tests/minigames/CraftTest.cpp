/*
 * Drives the craft screen through button presses and checks the chance it shows, the five-skin
 * limit, what a craft spends or gives, and what is left when a file write fails. Prepare fills the
 * store, opens the screen and taps cards; the tests then read the texts through `craft` and the
 * saved entries from the inventory file. Outcomes are set by scripting the random draws before
 * Craft is pressed: the first draw decides success, and on a failure a second one picks the skin
 * that stays. Tests that loop delete the file and close the screen between rounds, so each round
 * starts from an empty store.
 */
#include <gmock/gmock.h>

#include "MiniGamesFixture.h"
#include "items/Drop.h"
#include "minigames/SystemsCraft.h"
#include "platform/FileFaults.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace cr::test {
namespace {

using ::testing::ElementsAre;

constexpr const char* kScreen = "/Canvas/Center/MiniGamesCraft";
constexpr const char* kPicker = "/Canvas/Center/MiniGamesCraft/PanelCrafting/Picker/Content";
constexpr const char* kCraft = "/Canvas/Center/MiniGamesCraft/PanelCrafting/Craft";

class CraftTest : public MiniGamesTest {
protected:
    // Keeps one skin per catalogue id, opens the screen, picks target `target` (or none) and
    // taps the cards at `chosen`.
    void Prepare(const std::vector<int>& skins, int target,
                 const std::vector<std::size_t>& chosen) {
        // With an empty store the cards come in the order of `skins`, so an index in `chosen` is
        // also an index in `skins`.
        for (int id : skins) Keep(id);
        Open("Craft", "MiniGamesCraft");
        craft = Find(kScreen).GetComponent<SystemsCraft>();
        if (target >= 0)
            Press(std::string(kScreen) + "/ItemsCraft/Targets/Content/Target_" +
                  std::to_string(target));
        else
            Find(std::string(kScreen) + "/PanelCrafting").SetActive(true);
        // The cards are fetched anew for each tap, and at() throws on an index with no card, so a
        // wrong index ends the test instead of reading past the list.
        for (auto i : chosen) PressCard(*Cards(kPicker).at(i));
    }
    std::string Chance() const { return craft->percent->text(); }
    bool Marked(std::size_t card) const {
        return Cards(kPicker)[card]->gameObject().FindChild("True")->activeSelf();
    }

    SystemsCraft* craft = nullptr;
};

// The chance is the sum of the chosen prices over the target's price, held to at most 60: 50 / 100
// gives 50%, 300 / 200 would be 150% and shows 60%, and 7 / 30 shows 23.33333%.
TEST_F(CraftTest, TheChanceFollowsTheChosenSkinsAndTheTarget) {
    struct Row {
        std::vector<float> prices;
        float target;
        const char* shown;
    } rows[] = {
        {{10, 10, 10, 10, 10}, 100, "chance to get the item: 50%"},
        {{60, 60, 60, 60, 60}, 200, "chance to get the item: 60%"},
        {{1, 1, 1, 2, 2}, 30, "chance to get the item: 23.33333%"},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.shown);
        std::filesystem::remove(file());
        Prices(1, {{9, row.target}});
        // Runs after Prices, which would reset these five to 1; the target, entry 9, lies outside
        // the range and keeps its own price.
        for (std::size_t i = 0; i < row.prices.size(); ++i)
            items->item[i].itemsPricent = row.prices[i];
        Prepare({0, 1, 2, 3, 4}, 9, {0, 1, 2, 3, 4});
        EXPECT_EQ(Chance(), row.shown);
        EXPECT_EQ(craft->numberDrop, 5);
        // Screen and section are both closed so that the next row's Open shows them afresh, with
        // no skin chosen.
        Find(kScreen).SetActive(false);
        shell.sections[MenuShell::kMiniGames]->SetActive(false);
    }
}

TEST_F(CraftTest, OpeningAndEmptyingShowTheirOwnTextsAndTheDefaultTargetIsTheFirstSkin) {
    Prices(10, {{0, 40}});
    services->prefs().SetString("Language", "EN");
    Prepare({1, 2}, -1, {});
    // The text on opening has a space before the percent sign, while the one after the last skin
    // is taken out, at the end of this test, has none.
    EXPECT_EQ(Chance(), "chance to get the item: 0 %");
    EXPECT_EQ(craft->idItemsCraft, 0);
    PressCard(*Cards(kPicker)[0]);
    EXPECT_EQ(Chance(), "chance to get the item: 25%") << "10 against entry 0 priced 40";
    // Another target leaves the chance as it was until the next change.
    Find(kScreen).FindChild("PanelCrafting")->SetActive(false);
    Find(kScreen).FindChild("ItemsCraft")->SetActive(true);
    Keep(1);
    Press(std::string(kScreen) + "/ItemsCraft/Targets/Content/Target_9");
    EXPECT_EQ(craft->idItemsCraft, 9);
    EXPECT_EQ(Chance(), "chance to get the item: 25%");
    EXPECT_EQ(craft->percentT, 25);
    // The 25% came from a choice made before the panel was closed. This tap counts as a first
    // choice again: 10 / 10 is held to 60%, and one more tap on the same card brings the chance to
    // 0%, so nothing of the earlier choice is still counted.
    PressCard(*Cards(kPicker)[0]);
    EXPECT_EQ(Chance(), "chance to get the item: 60%") << "10 against 10";
    PressCard(*Cards(kPicker)[0]);
    EXPECT_EQ(Chance(), "chance to get the item: 0%");
}

TEST_F(CraftTest, ASixthSkinIsRefusedAndFourAreNotEnough) {
    Prices(10);
    Prepare({0, 1, 2, 3, 4, 5}, 9, {0, 1, 2, 3});
    // Compared after the refused press, to show that four skins are left in the file untouched.
    const auto before = Entries();
    Press(kCraft);
    EXPECT_TRUE(Shown(std::string(kScreen) + "/PanelEror"));
    EXPECT_EQ(Entries(), before);
    Press(std::string(kScreen) + "/PanelEror/Panel/OK");
    PressCard(*Cards(kPicker)[4]);
    PressCard(*Cards(kPicker)[5]);
    EXPECT_TRUE(Marked(4));
    EXPECT_FALSE(Marked(5)) << "the sixth stays unmarked";
    EXPECT_EQ(craft->numberDrop, 5);
}

TEST_F(CraftTest, ASuccessSpendsTheFiveAndAddsTheTarget) {
    Prices(10, {{9, 100}});
    // The six skins get saved ids 2 to 7. All but card 0 are chosen, so entry 2:0 must survive and
    // the crafted skin takes the next id, 8. Card 5 is tapped first, so the chosen set is not
    // simply the first five cards.
    Prepare({0, 1, 2, 3, 4, 5}, 9, {5, 1, 2, 3, 4});
    services->random.Script({5000});  // the last winning draw at 50
    Press(kCraft);
    EXPECT_THAT(Entries(), ElementsAre("2:0", "8:9"));
    EXPECT_TRUE(Shown(std::string(kScreen) + "/PanelCraftingResult"));
    EXPECT_FALSE(Shown(std::string(kScreen) + "/PanelCrafting"));
    EXPECT_EQ(craft->winDrop.nameSkinsText->text(), "Skin 9");
    EXPECT_EQ(craft->winDrop.DropWinPricent->text(), "100 $");
}

TEST_F(CraftTest, AFailureKeepsTheDrawnSlotOfTheFirstFourAndSpendsTheRest) {
    for (int kept = 0; kept < 4; ++kept) {
        SCOPED_TRACE(kept);
        std::filesystem::remove(file());
        Prices(10, {{9, 100}});
        Prepare({0, 1, 2, 3, 4}, 9, {4, 3, 2, 1, 0});  // slot s holds the card of skin 4 - s
        const auto ids = SavedIds();
        // 5001 is the first losing draw at 50%, one above the last winning one. The second draw is
        // the slot to keep, counted in the order of the taps: with kept = 1 the slot holds skin 3,
        // so ids[3] is the one entry left.
        services->random.Script({5001, static_cast<double>(kept)});
        Press(kCraft);
        ASSERT_EQ(SavedIds().size(), 1u);
        EXPECT_EQ(SavedIds()[0], ids[static_cast<std::size_t>(4 - kept)]);
        EXPECT_EQ(craft->winDrop.nameSkinsText->text(), "Skin " + std::to_string(4 - kept));
        Find(kScreen).SetActive(false);
        shell.sections[MenuShell::kMiniGames]->SetActive(false);
    }
    // Drawn kept slots (seeded) never include the fifth.
    services->random.Seed(7);
    for (int round = 0; round < 40; ++round) {
        std::filesystem::remove(file());
        // 50 against a million is a chance of 0.005%, so these rounds practically all fail. A rare
        // success would also leave one entry, the new skin, which is not the fifth either.
        Prices(10, {{9, 1e6f}});
        Prepare({0, 1, 2, 3, 4}, 9, {0, 1, 2, 3, 4});
        // The cards are tapped in list order here, so the fifth slot holds the fifth saved entry.
        const int fifth = SavedIds()[4];
        Press(kCraft);
        ASSERT_EQ(SavedIds().size(), 1u);
        EXPECT_NE(SavedIds()[0], fifth);
        Find(kScreen).SetActive(false);
        shell.sections[MenuShell::kMiniGames]->SetActive(false);
    }
}

TEST_F(CraftTest, ContinuingAfterTheResultStartsAFreshCraft) {
    Prices(10, {{9, 100}});
    Prepare({0, 1, 2, 3, 4, 5}, 9, {0, 1, 2, 3, 4});
    services->random.Script({0});
    Press(kCraft);
    Press(std::string(kScreen) + "/PanelCraftingResult/Done");
    EXPECT_TRUE(Shown(std::string(kScreen) + "/ItemsCraft"));
    EXPECT_FALSE(Shown(std::string(kScreen) + "/PanelCraftingResult"));
    EXPECT_EQ(craft->numberDrop, 0);
    EXPECT_EQ(Chance(), "chance to get the item: 0 %");
    const auto before = Entries();
    // Shows the panel directly, without choosing a target, so the press meets the state the
    // finished craft left behind.
    Find(std::string(kScreen) + "/PanelCrafting").SetActive(true);
    Press(kCraft);
    EXPECT_EQ(Entries(), before) << "nothing is crafted from the skins already spent";
}

// One failed step of the file writes (EIO), wherever it falls, spends none of the five skins
// unless the crafted one is given; the player hears of it each time.
TEST_F(CraftTest, AFailedWriteAtAnyStepSpendsNothingAndIsTold) {
    Prices(10, {{9, 100}});
    Prepare({0, 1, 2, 3, 4, 5}, 9, {5, 1, 2, 3, 4});
    const auto before = Entries();
    // The inventory reports a failed write through these two objects, so the test gives it its own
    // to read the message from.
    inventory->messageWindow = scene.root().AddChild("MessageWindow");
    inventory->messageText = scene.root().AddChild("Message").AddComponent<Text>("");
    const std::string result = std::string(kScreen) + "/PanelCraftingResult";
    int failedSteps = 0;
    // Fails the first file step, then the second and so on, until a craft gets through and shows
    // its result. The cards are not tapped again between rounds, so each refused craft must also
    // leave the five skins chosen. The bound of 40 only keeps the loop finite; the check after it
    // fails if no craft ever succeeded.
    for (int step = 1; step < 40; ++step) {
        SCOPED_TRACE(step);
        // Cleared each round, so that a message left from the round before cannot pass for this
        // one's.
        inventory->messageText->SetText("");
        // Scripted anew each round, so every attempt meets the same winning draw whether or not
        // the one before used it.
        services->random.Script({5000});
        FileFaults fault(step);
        Press(kCraft);
        if (Shown(result)) break;
        ASSERT_TRUE(fault.failed());
        ++failedSteps;
        EXPECT_EQ(Entries(), before);
        EXPECT_FALSE(inventory->messageText->text().empty());
    }
    EXPECT_TRUE(Shown(result));
    EXPECT_THAT(Entries(), ElementsAre("2:0", "8:9"));
    EXPECT_GE(failedSteps, 8) << "the journal's and the file's writes were each failed";
}

}  // namespace
}  // namespace cr::test
