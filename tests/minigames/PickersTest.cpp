// The mini-games' lists of owned skins with many skins: cards only for the rows in view, reused
// for other skins as the list scrolls, while what the player marked stays marked and is what
// the game spends.
#include <gmock/gmock.h>

#include "MiniGamesFixture.h"
#include "items/Drop.h"
#include "minigames/Contracts.h"
#include "minigames/Roulette.h"
#include "minigames/SystemsCraft.h"
#include "platform/widgets/Text.h"

namespace cr::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Three cards to a row make this 100 rows, far more than fit in view, so the lists have to reuse
// cards.
constexpr int kSkins = 300;
constexpr float kRow = 230;
constexpr const char* kContracts = "/Canvas/Center/MiniGamesContracts/Picker/Content";
constexpr const char* kCraft = "/Canvas/Center/MiniGamesCraft/PanelCrafting/Picker/Content";
constexpr const char* kBets = "/Canvas/Center/MiniGamesRoulette/Choice/ChoiceDrop/Viewport/Content";

// Fills the store with far more skins than a screen holds and finds cards by the saved id they
// show at the moment. A card may stand for another skin after each scroll, so tests look it up
// again instead of keeping a pointer.
class PickersTest : public MiniGamesTest {
protected:
    // Saved id 2 + i holds catalogue id i % 13, every skin priced 10 but for catalogue id 12.
    void SetUp() override {
        MiniGamesTest::SetUp();
        std::string xml = "<root>\n";
        for (int i = 0; i < kSkins; ++i)
            xml += "  <InventoryDrop id=\"" + std::to_string(2 + i) + "\" idItems=\"" +
                   std::to_string(i % 13) + "\" />\n";
        // Writes the file in one go instead of keeping 300 skins one by one.
        WriteFile(file(), xml + "</root>");
        // The last saved id in use, 301. The next skin saved gets 302, which the contract test
        // relies on.
        services->prefs().SetInt("id", kSkins + 1);
        Prices(10, {{12, 40}});
    }
    void ScrollTo(const char* list, float y) {
        // The frame after the move lets the list hand its cards to the rows now in view; before it
        // they still show the old rows.
        Find(list).rect().anchoredPosition.y = y;
        Frame();
    }
    // The card showing saved id `id` now, or null when it has none.
    Drop* CardOf(const char* list, int id) const {
        for (Drop* card : Cards(list))
            if (card && card->gameObject().activeSelf() && !card->gameObject().destroyed() &&
                card->idSaveItems == id)
                return card;
        return nullptr;
    }
    void Tap(const char* list, int id) {
        Drop* card = CardOf(list, id);
        ASSERT_TRUE(card) << "no card shows saved id " << id;
        PressCard(*card);
    }
    // The saved ids whose cards show their mark now.
    std::vector<int> MarkedCards(const char* list) const {
        std::vector<int> marked;
        for (Drop* card : Cards(list))
            if (card->gameObject().activeSelf() &&
                card->gameObject().FindChild("True")->activeSelf())
                marked.push_back(card->idSaveItems);
        return marked;
    }
};

// Wherever a list is scrolled, it has cards for the rows in view in file order, at the places
// a card per skin would have, and no more cards than a screenful and three rows either side.
TEST_F(PickersTest, EveryListMakesCardsOnlyForTheRowsInViewInFileOrder) {
    struct Row {
        const char* tile;
        const char* screen;
        const char* list;
    } rows[] = {
        {"Contracts", "MiniGamesContracts", kContracts},
        {"Craft", "MiniGamesCraft", kCraft},
        {"Roulette", "MiniGamesRoulette", kBets},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.tile);
        Open(row.tile, row.screen);
        // The craft's picker belongs to a panel that shows once a target is chosen.
        if (std::string(row.tile) == "Craft")
            Press("/Canvas/Center/MiniGamesCraft/ItemsCraft/Targets/Content/Target_9");
        Frame();
        const GameObject& list = Find(row.list);
        // The content is as tall as 100 full rows, 23240, however few cards exist, so the scroll
        // range fits all 300 skins.
        EXPECT_EQ(list.rect().sizeDelta.y, 240 + 100 * kRow);
        const float viewport = list.parent()->rect().Size().y;
        // The top, a place 40 into row 60 so that rows are cut at the edges, and the last row.
        for (float at : {0.f, 60 * kRow + 40, 99 * kRow}) {
            SCOPED_TRACE(at);
            ScrollTo(row.list, at);
            EXPECT_LE(Cards(row.list).size(), 3u * (static_cast<std::size_t>(viewport / kRow) + 8));
            for (int index = 0; index < kSkins; ++index) {
                // Rows start 18 below the top and repeat every 230, and a card is 212 high. Index
                // 3 is in row 1, so its top is 248 and its centre, 106 further down, gives an
                // anchored y of -354. Rows wholly above or below the viewport need no card and are
                // skipped.
                const float top = 18 + kRow * static_cast<float>(index / 3);
                if (top + 212 <= at || top >= at + viewport) continue;
                Drop* card = CardOf(row.list, 2 + index);
                ASSERT_TRUE(card) << "place " << index;
                EXPECT_EQ(card->idItems, index % 13);
                EXPECT_EQ(card->gameObject().rect().anchoredPosition.y, -(top + 106));
            }
        }
        Find(std::string("/Canvas/Center/") + row.screen).SetActive(false);
        shell.sections[MenuShell::kMiniGames]->SetActive(false);
        Frame();
    }
}

TEST_F(PickersTest, AContractSpendsTheMarkedSkinsWhereverTheListWasScrolled) {
    Open("Contracts", "MiniGamesContracts");
    auto* contracts = Find("/Canvas/Center/MiniGamesContracts").GetComponent<Contracts>();
    Tap(kContracts, 2);
    Tap(kContracts, 3);
    ScrollTo(kContracts, 60 * kRow);
    EXPECT_THAT(MarkedCards(kContracts), IsEmpty()) << "reused cards show their own skins";
    Tap(kContracts, 182);
    // Saved id 183 is index 181, catalogue id 12, the one priced 40. Had the second tap not taken
    // it out, the amount would be 70 instead of 30.
    Tap(kContracts, 183);
    Tap(kContracts, 183);  // and off again
    EXPECT_THAT(MarkedCards(kContracts), ElementsAre(182));
    ScrollTo(kContracts, 0);
    EXPECT_THAT(MarkedCards(kContracts), ElementsAre(2, 3));
    EXPECT_EQ(contracts->trueDrop, 3);
    EXPECT_EQ(contracts->pricentText->text(), "contract amount: 30 $");

    Press("/Canvas/Center/MiniGamesContracts/SignBar/Sign");
    const std::vector<int> ids = SavedIds();
    // Three skins go and one comes: 300 - 3 + 1 = 298 entries.
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kSkins - 3 + 1));
    for (int spent : {2, 3, 182}) EXPECT_EQ(std::count(ids.begin(), ids.end(), spent), 0);
    EXPECT_EQ(ids.back(), kSkins + 2) << "the result, priced in the window of 30";
}

TEST_F(PickersTest, TheCraftKeepsItsFiveSkinsAndItsLimitThroughScrolling) {
    // Resets every price first, so catalogue id 12 costs 10 here and not the 40 set in SetUp.
    Prices(10, {{9, 100}, {4, 20}});
    Open("Craft", "MiniGamesCraft");
    Press("/Canvas/Center/MiniGamesCraft/ItemsCraft/Targets/Content/Target_9");
    auto* craft = Find("/Canvas/Center/MiniGamesCraft").GetComponent<SystemsCraft>();
    Tap(kCraft, 2);
    Tap(kCraft, 6);  // catalogue id 4, priced 20
    Tap(kCraft, 7);
    ScrollTo(kCraft, 60 * kRow);
    Tap(kCraft, 182);
    Tap(kCraft, 183);
    Tap(kCraft, 184);  // a sixth: refused
    EXPECT_THAT(MarkedCards(kCraft), ElementsAre(182, 183));
    EXPECT_EQ(craft->numberDrop, 5);
    // 60 is also the highest chance the craft shows, so this line alone does not prove the sum.
    // Taking out the 20 $ skin below must give 40%, which it does only if the five added up to 60.
    EXPECT_EQ(craft->percent->text(), "chance to get the item: 60%") << "60 $ for 100 $";
    ScrollTo(kCraft, 0);
    EXPECT_THAT(MarkedCards(kCraft), ElementsAre(2, 6, 7));
    Tap(kCraft, 6);  // out again, through a card that showed other skins meanwhile
    EXPECT_EQ(craft->numberDrop, 4);
    EXPECT_EQ(craft->percent->text(), "chance to get the item: 40%");
    Tap(kCraft, 8);
    EXPECT_EQ(craft->percent->text(), "chance to get the item: 50%");

    services->random.Script({0});  // a success
    Press("/Canvas/Center/MiniGamesCraft/PanelCrafting/Craft");
    const std::vector<int> ids = SavedIds();
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kSkins - 5 + 1));
    for (int spent : {2, 7, 8, 182, 183}) EXPECT_EQ(std::count(ids.begin(), ids.end(), spent), 0);
    // Saved id 6 was chosen and taken out again, so it must still be in the file.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 6), 1);
}

TEST_F(PickersTest, TheRouletteBetsTheChosenSkinNotWhatItsCardShowsLater) {
    Open("Roulette", "MiniGamesRoulette");
    auto* roulette = Find("/Canvas/Center/MiniGamesRoulette").GetComponent<Roulette>();
    Press("/Canvas/Center/MiniGamesRoulette/Choice/Colors/ColorRed");
    Tap(kBets, 3);
    // Holds the object itself, to show after the scroll that this very card now stands for another
    // skin.
    GameObject& card = CardOf(kBets, 3)->gameObject();
    ScrollTo(kBets, 60 * kRow);
    ASSERT_NE(card.GetComponent<Drop>()->idSaveItems, 3) << "the card is reused";
    EXPECT_THAT(MarkedCards(kBets), IsEmpty());
    Press("/Canvas/Center/MiniGamesRoulette/Choice/Bet");
    EXPECT_EQ(roulette->idSaveItems, 3);
    // Saved id 3 is index 1 and so catalogue id 1.
    EXPECT_EQ(roulette->idItems, 1);

    Press("/Canvas/Center/MiniGamesRoulette/Roulette/Header/Back");
    Press("/Canvas/Center/MiniGamesRoulette/Choice/Colors/ColorRed");
    // Found without scrolling back from row 60, so the list starts at its top again when the
    // choice is reopened.
    Tap(kBets, 3);
    ScrollTo(kBets, 60 * kRow);
    // The second choice must clear the mark of saved id 3 although no card shows that skin now.
    Tap(kBets, 184);
    ScrollTo(kBets, 0);
    EXPECT_THAT(MarkedCards(kBets), IsEmpty()) << "the first choice lost its mark out of view";
    ScrollTo(kBets, 60 * kRow);
    EXPECT_THAT(MarkedCards(kBets), ElementsAre(184));
    Press("/Canvas/Center/MiniGamesRoulette/Choice/Bet");
    EXPECT_EQ(roulette->idSaveItems, 184);
    EXPECT_EQ(roulette->idItems, 182 % 13);

    // A list filled again has forgotten the choice made in it, as its cards went with it.
    Press("/Canvas/Center/MiniGamesRoulette/Roulette/Header/Back");
    Press("/Canvas/Center/MiniGamesRoulette/Choice/Colors/ColorRed");
    Tap(kBets, 3);
    GameObject& list = Find("/Canvas/Center/MiniGamesRoulette/Choice/ChoiceDrop");
    // Hiding and showing the list fills it again. The colour stays chosen, so the bet gets as far
    // as asking for the skin.
    list.SetActive(false);
    list.SetActive(true);
    Press("/Canvas/Center/MiniGamesRoulette/Choice/Bet");
    EXPECT_EQ(
        Find("/Canvas/Center/MiniGamesRoulette/Error/Panel/Text").GetComponent<Text>()->text(),
        "select an item rates");
}

}  // namespace
}  // namespace cr::test
