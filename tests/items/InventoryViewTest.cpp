/*
 * Drives the Inventory screen as a player would, in the menu built by the game's own functions. A
 * test writes the inventory file, shows the screen, ticks a frame, then reads cards and labels and
 * clicks buttons. The frame after an action matters, because the checks read what the view has
 * settled on by then. Cards are reused while scrolling, so tests find them by position and not by
 * child order. Sales are checked at both ends: what the screen shows, and what the file and the
 * wallet hold.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "InventoryFixture.h"
#include "items/ChildDestroy.h"
#include "items/Drop.h"
#include "items/DropCard.h"
#include "items/InventoryScene.h"
#include "items/InventoryTools.h"
#include "items/InventoryView.h"
#include "items/LoadDrop.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"
#include "shell/MenuShell.h"
#include "ui/Ui.h"

namespace cr::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Saved ids run from 2 in list order, so the last item is the newest. The items are strings so
// that a test can pass something that is no number. The text has no line breaks or indent, unlike
// what the store writes, so a rewrite by the store would show.
std::string FileOf(const std::vector<std::string>& idItems) {
    std::string text = "<root>";
    int id = 2;
    for (auto& c : idItems)
        text += "<InventoryDrop id=\"" + std::to_string(id++) + "\" idItems=\"" + c + "\" />";
    return text + "</root>";
}

// The menu with the Inventory section as the game builds it.
class InventoryViewTest : public InventoryTest {
protected:
    // The base SetUp is left out on purpose of the order: BuildInventorySection supplies the store
    // here, and the fixture's pointer is set to that one, so Keep, Entries and the sales work on
    // the store behind the screen.
    void SetUp() override {
        shell = BuildMenuShell(scene);
        section = BuildInventorySection(*camera, shell);
        inventory = section.inventory;
        Frame();
    }

    GameObject& Screen() { return *shell.sections[MenuShell::kInventory]; }
    void Show() {
        Screen().SetActive(true);
        Frame();
    }
    void Hide() {
        Screen().SetActive(false);
        Frame();
    }
    // The cards shown, as the player reads them: row by row from the top, left to right.
    std::vector<Drop*> Cards() const {
        std::vector<Drop*> cards;
        for (auto& child : section.grid->children())
            if (child.activeSelf()) cards.push_back(child.GetComponent<Drop>());
        // Children stand in no useful order, so they are sorted by place. Y grows upwards: the
        // first row is at -124 and the second at -354, so the larger y comes first, then the
        // smaller x.
        std::sort(cards.begin(), cards.end(), [](Drop* a, Drop* b) {
            Vec2 p = a->gameObject().rect().anchoredPosition;
            Vec2 q = b->gameObject().rect().anchoredPosition;
            return p.y != q.y ? p.y > q.y : p.x < q.x;
        });
        return cards;
    }
    std::vector<int> CatalogueIds() const {
        std::vector<int> ids;
        for (Drop* card : Cards()) ids.push_back(card->idItems);
        return ids;
    }
    // The tools hang under the shell's center and not under the section's screen, so hiding the
    // screen does not by itself switch them off. The tests therefore check their own active flag.
    GameObject& Tools() const { return *shell.center->FindChild("InventoryTools"); }
    float GridHeight() const { return section.grid->rect().sizeDelta.y; }
    bool EmptyStateShown() { return Screen().FindChild("Empty")->activeSelf(); }
    GameObject& Window() { return *section.sellingWindow; }
    GameObject* WindowPart(std::string_view path) { return Window().Find(path); }

    MenuShell shell;
    InventorySection section;
};

TEST_F(InventoryViewTest, AnEmptyInventoryShowsNoCardsAndTheEmptyState) {
    for (const char* text : {"", "<root />"}) {
        SCOPED_TRACE(text);
        // The empty string stands for no file at all; the second case is a file whose root has no
        // skins. Both must look the same to the player.
        if (*text) WriteFile(file(), text);
        Show();
        EXPECT_TRUE(Cards().empty());
        EXPECT_EQ(GridHeight(), ChildDestroy::kContentHeight);
        EXPECT_TRUE(EmptyStateShown());
        EXPECT_FALSE(Tools().activeSelf()) << "nothing to sort or find";
        Hide();
    }
}

// The height is 240 + 230 * (skins / 3) in whole numbers: 2 skins give 240, 3 give 470, 5 still
// 470, and 6 give 700. A full row thus already has room for another below it.
TEST_F(InventoryViewTest, EveryThirdCardGrowsTheGridByARow) {
    struct Row {
        int skins;
        float height;
    } rows[] = {{1, 240}, {2, 240}, {3, 470}, {5, 470}, {6, 700}, {7, 700}};
    for (const Row& row : rows) {
        WriteFile(file(),
                  FileOf(std::vector<std::string>(static_cast<std::size_t>(row.skins), "3")));
        Show();
        EXPECT_EQ(Cards().size(), static_cast<std::size_t>(row.skins));
        EXPECT_EQ(GridHeight(), row.height) << row.skins << " skins";
        EXPECT_FALSE(EmptyStateShown());
        EXPECT_TRUE(Tools().activeSelf());
        Hide();
        EXPECT_FALSE(Tools().activeSelf()) << "the tools go with the screen";
        EXPECT_TRUE(Cards().empty()) << "hiding the screen clears it";
        EXPECT_EQ(GridHeight(), ChildDestroy::kContentHeight);
    }
}

TEST_F(InventoryViewTest, CardsComeNewestFirstWithTheirSavedIds) {
    // The saved ids are 2, 3 and 4. Skin 12 is there twice, so only the saved ids show that the
    // order is really reversed.
    WriteFile(file(), FileOf({"12", "5", "12"}));
    Show();
    ASSERT_EQ(Cards().size(), 3u);
    EXPECT_THAT(CatalogueIds(), ElementsAre(12, 5, 12));
    EXPECT_EQ(Cards()[0]->idSaveItems, 4);
    EXPECT_EQ(Cards()[2]->idSaveItems, 2);
    EXPECT_EQ(Cards()[1]->textName->text(), "Skin 5");
    EXPECT_EQ(Cards()[1]->spriteImg->sprite, "skins/s5");
    EXPECT_EQ(Cards()[0]->textPricent->text(), "0.75 $");
    // The object is named after the saved id, which tells two cards of the same skin apart.
    EXPECT_EQ(Cards()[2]->gameObject().name(), "Drop_2");
}

// Valid ids are 0 to 12, so 13, 99, -1 and "x" are skipped, which leaves four of eight. The height
// must come from those four, 240 + 230 = 470; counting all eight would give 700.
TEST_F(InventoryViewTest, TheMainViewSkipsEntriesOutsideTheCatalogueWithoutCountingThem) {
    // 13 is the number of catalogue entries.
    WriteFile(file(), FileOf({"13", "0", "99", "1", "-1", "2", "x", "4"}));
    Show();
    EXPECT_THAT(CatalogueIds(), ElementsAre(4, 2, 1, 0));
    EXPECT_EQ(GridHeight(), 470) << "four cards fill one row";
}

TEST_F(InventoryViewTest, RarityColoursTheBackgroundAndForAmberTheNameToo) {
    WriteFile(file(), FileOf({"0", "4", "5"}));
    Show();
    auto cards = Cards();
    ASSERT_EQ(cards.size(), 3u);
    auto background = [](Drop* card) { return card->GetComponent<Image>()->color; };
    // The colours are indexed one below the rarity number: Red is number 4 in a query and
    // colors[3] here, Amber is colors[4]. No rarity has no entry, and the card keeps the outline
    // colour.
    const Color amber = items->colors[4], red = items->colors[3], plain = ui::kText;
    EXPECT_EQ(background(cards[0]), amber);
    EXPECT_EQ(cards[0]->textName->color, amber);
    EXPECT_EQ(background(cards[1]), red);
    EXPECT_EQ(cards[1]->textName->color, plain);
    EXPECT_EQ(background(cards[2]), ui::kOutline) << "no rarity keeps the card's own colour";
    EXPECT_EQ(cards[2]->textName->color, plain);
}

TEST_F(InventoryViewTest, TappingACardOpensTheSellingWindowAndSellRemovesIt) {
    WriteFile(file(), FileOf({"12", "5"}));
    Show();
    // The first card is the last entry of the file: saved id 3, catalogue skin 5, price 6. Selling
    // it brings the balance to 106 and leaves "2:12".
    Drop* card = Cards()[0];
    // Sounds are counted from here, so those played earlier do not matter.
    int plays = audio->plays();
    ASSERT_TRUE(card->GetComponent<Button>()->Click());
    Frame();
    EXPECT_EQ(audio->plays(), plays + 1) << "the click sound";
    ASSERT_TRUE(Window().activeInHierarchy());
    EXPECT_EQ(WindowPart("Panel/Name")->GetComponent<Text>()->text(), "Skin 5");
    EXPECT_EQ(WindowPart("Panel/Price")->GetComponent<Text>()->text(), "6 $");
    EXPECT_EQ(WindowPart("Panel/Frame")->GetComponent<Image>()->color, items->colors[4]);
    GameObject* picture = WindowPart("Panel/Frame/SpawnPoint/Picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetComponent<Image>()->sprite, "skins/s5");
    EXPECT_EQ(picture->rect().LocalPosition(), (Vec2{0, -50}));
    EXPECT_FALSE(section.sellX2->gameObject().activeInHierarchy())
        << "no rewarded videos yet to pay a doubled sale";

    ASSERT_TRUE(WindowPart("Panel/Sell")->GetComponent<Button>()->Click());
    Frame();
    EXPECT_FALSE(Window().activeInHierarchy());
    EXPECT_EQ(coins->CoinsLoad(), 106);
    EXPECT_THAT(Entries(), ElementsAre("2:12"));
    EXPECT_THAT(CatalogueIds(), ElementsAre(12));
    // The picture is made for the opened card and must go when the window closes, or the next
    // opening would show two.
    EXPECT_EQ(WindowPart("Panel/Frame/SpawnPoint")->childCount(), 0u)
        << "the picture goes with the window";
}

TEST_F(InventoryViewTest, SellingTheLastCardShowsTheEmptyStateAndClosingSellsNothing) {
    WriteFile(file(), FileOf({"3"}));
    Show();
    // Sell on the card opens the window and sells nothing yet. The sale happens when the store's
    // SellingDrop runs.
    Cards()[0]->Sell();
    WindowPart("Panel/Close")->GetComponent<Button>()->Click();
    Frame();
    EXPECT_FALSE(Window().activeInHierarchy());
    // An exact match also rules out a rewrite with the same skins, since the store would have
    // indented the text.
    EXPECT_EQ(FileText(), FileOf({"3"})) << "closing leaves the file untouched";
    Cards()[0]->Sell();
    Frame();
    EXPECT_EQ(WindowPart("Panel/Frame/SpawnPoint")->childCount(), 1u) << "one picture at a time";
    inventory->SellingDrop();
    Frame();
    EXPECT_TRUE(Cards().empty());
    EXPECT_TRUE(EmptyStateShown());
    EXPECT_EQ(FileText(), "<root />");
}

TEST_F(InventoryViewTest, TheDoubledSaleOnceOfferedRunsItsVideoAndTheVideoPaysTwice) {
    WriteFile(file(), FileOf({"12", "3"}));
    Show();
    GameObject& panel = *WindowPart("Panel");
    // Measured before the offer, because OfferDoubledSale enlarges the panel to fit the second
    // button.
    const float compact = panel.rect().sizeDelta.y;
    // The callback takes the place of the video and sells at once. The button runs just this
    // callback, so the doubled payment comes from SellingDropX2 inside it.
    OfferDoubledSale(section, [this] { inventory->SellingDropX2(); });
    EXPECT_GT(panel.rect().sizeDelta.y, compact) << "room for the second control";
    // The second card is the older skin, saved id 2, at 0.75. Paid twice it makes 101.5, and the
    // skin with saved id 3 stays.
    Cards()[1]->Sell();
    Frame();
    ASSERT_TRUE(section.sellX2->Click());
    Frame();
    EXPECT_EQ(coins->CoinsLoad(), 101.5f);
    EXPECT_THAT(Entries(), ElementsAre("3:3"));
    EXPECT_FALSE(Window().activeInHierarchy());
}

TEST_F(InventoryViewTest, TheWindowSpeaksRussianWhenTheLanguageIsRU) {
    // The section was already built in SetUp, before this change, so the window has to pick up the
    // language later than at building time.
    services->prefs().SetString("Language", "RU");
    WriteFile(file(), FileOf({"3"}));
    Show();
    Cards()[0]->Sell();
    EXPECT_EQ(WindowPart("Panel/Sell/Label")->GetComponent<Text>()->text(), "Продать");
    EXPECT_EQ(WindowPart("Panel/Price")->GetComponent<Text>()->text(), "4 $");
}

TEST_F(InventoryViewTest, ADamagedFileTellsThePlayerWhenTheScreenOpens) {
    // The text breaks off inside the second entry. The first one is complete and is salvaged, so
    // the screen shows one card behind the message.
    WriteFile(file(), "<root><InventoryDrop id=\"2\" idItems=\"3\" /><Invent");
    Show();
    EXPECT_TRUE(section.messageWindow->activeInHierarchy());
    EXPECT_THAT(CatalogueIds(), ElementsAre(3));
    section.messageWindow->Find("Panel/Ok")->GetComponent<Button>()->Click();
    EXPECT_FALSE(section.messageWindow->activeInHierarchy());
}

TEST_F(InventoryViewTest, APickerFillsItselfEachTimeItIsShownWithUnmarkedCards) {
    WriteFile(file(), FileOf({"1", "2", "3", "4"}));
    GameObject& picker = scene.root().AddChild("Picker");
    // The picker is inactive while its fields are filled in, so its first showing already finds
    // the store, the catalogue and the card builder.
    picker.SetActive(false);
    auto& load = picker.AddComponent<LoadDrop>();
    load._inventory = inventory;
    load.item = items;
    load.bttnCrafting = {"Pick", [](GameObject& card) { BuildDropCard(card, true); }};
    // With this flag the component clears the children of its own object. Without it, as in the
    // last test of the file, it clears the child named "Content".
    picker.AddComponent<ChildDestroy>().transformChild = true;
    // The second round shows that hiding really emptied the picker: leftover cards would make
    // eight children, and a card marked in the first round would still be marked.
    for (int shown = 0; shown < 2; ++shown) {
        picker.SetActive(true);
        Frame();
        ASSERT_EQ(picker.childCount(), 4u);
        EXPECT_EQ(picker.rect().sizeDelta.y, 240 + 230) << "a first row, and one for three cards";
        // The fourth child holds the fourth entry of the file, so a picker runs in file order,
        // whereas the main view puts the newest first.
        Drop* last = picker.GetChild(3)->GetComponent<Drop>();
        EXPECT_EQ(last->idItems, 4);
        EXPECT_FALSE(last->gameObject().FindChild("True")->activeSelf());
        InventoryView::SelectCard(last->gameObject(), true);
        EXPECT_TRUE(last->gameObject().FindChild("True")->activeSelf());
        picker.SetActive(false);
        Frame();
        EXPECT_EQ(picker.childCount(), 0u);
    }
}

// 300 skins, 13 catalogue entries in turn: saved id 2 + i holds catalogue id i % 13.
std::vector<std::string> ManySkins(int count) {
    std::vector<std::string> ids;
    // The remainder stays within 0 to 12, so the view skips none of the entries and the number of
    // places equals the number of skins.
    for (int i = 0; i < count; ++i) ids.push_back(std::to_string(i % 13));
    return ids;
}

// Scrolled anywhere, every card the viewport can show is there, at its place, showing its own
// skin in its own colours, and no more cards exist than a screenful and three rows either side.
TEST_F(InventoryViewTest, TheGridMakesCardsOnlyForTheRowsInViewAndShowsTheRightOnes) {
    constexpr int kSkins = 300;
    WriteFile(file(), FileOf(ManySkins(kSkins)));
    Show();
    auto& scroll = *Screen().GetComponent<ScrollRect>();
    const float viewport = Screen().rect().Size().y;
    // 300 skins fill 100 rows, which makes 23240. The full height is kept although few of the
    // cards exist, so the scroll range is that of the whole list.
    EXPECT_EQ(GridHeight(), 240 + 100 * 230);
    // The stops cover the top, a place in the middle, the same place half a row further on (115 of
    // 230), a deep one and the very end.
    for (float at : {0.f, 4000.f, 4000.f + 115, 11523.f, scroll.MaxScroll()}) {
        SCOPED_TRACE(at);
        section.grid->rect().anchoredPosition.y = at;
        Frame();
        // Counts inactive children as well, since the limit below is on the cards that exist and
        // not on those that show.
        std::size_t made = 0;
        std::set<int> shownIds;
        for (auto& child : section.grid->children()) {
            ++made;
            if (!child.activeSelf()) continue;
            Drop& card = *child.GetComponent<Drop>();
            // Newest first: the card at place k shows saved id 301 - k.
            const int index = kSkins + 1 - card.idSaveItems;
            // Columns are 346 apart and rows 230, and the anchor is the middle of the card, hence
            // 106, half of its height of 212. Place 4 is column 1 of row 1: x = 30 + 346 + 164 =
            // 540 and y = -(18 + 230) - 106 = -354.
            const Vec2 place = child.rect().anchoredPosition;
            EXPECT_EQ(place.x, 30 + 346 * (index % 3) + 164) << card.idSaveItems;
            EXPECT_EQ(place.y, -(18 + 230 * (index / 3)) - 106) << card.idSaveItems;
            EXPECT_EQ(card.idItems, (card.idSaveItems - 2) % 13);
            EXPECT_EQ(child.name(), "Drop_" + std::to_string(card.idSaveItems));
            EXPECT_EQ(card.textName->text(), "Skin " + std::to_string(card.idItems));
            const auto colour = items->RarityColor(card.idItems);
            EXPECT_EQ(child.GetComponent<Image>()->color, colour.value_or(ui::kOutline));
            // In this catalogue the skins with remainder 5, ids 5 and 11, are Amber and have a
            // coloured name. The colour is dereferenced for those alone, because a skin without
            // rarity has none.
            EXPECT_EQ(card.textName->color, card.idItems % 6 == 5 ? *colour : ui::kText);
            shownIds.insert(card.idSaveItems);
        }
        // Rows of 230 can touch a viewport in at most viewport / 230, rounded down, plus 2 places;
        // three spare rows on either side add 6, which gives the 8. A height of 1000 would allow 4
        // + 8 = 12 rows, or 36 cards.
        EXPECT_LE(made, 3u * (static_cast<std::size_t>(viewport / 230) + 8));
        // Every row that reaches into the viewport has its three cards.
        for (int index = 0; index < kSkins; ++index) {
            const float top = 18 + 230.f * static_cast<float>(index / 3);
            // Skips rows that lie wholly outside. Scrolled to 4000, row 16 spans 3698 to 3910 and
            // is out, while row 17 spans 3928 to 4140 and must be there.
            if (top + 212 <= at || top >= at + viewport) continue;
            EXPECT_TRUE(shownIds.count(kSkins + 1 - index)) << "place " << index;
        }
    }
}

TEST_F(InventoryViewTest, TheToolsOrderFilterAndSearchAndCountWhatIsShown) {
    WriteFile(file(), FileOf({"12", "5", "3", "5", "11"}));
    Show();
    GameObject& tools = Tools();
    auto label = [&](const char* path) { return tools.Find(path)->GetComponent<Text>()->text(); };
    // The ASSERT inside leaves the lambda and not the test, so after a failed click the checks
    // that follow still run.
    auto click = [&](const char* path) {
        ASSERT_TRUE(tools.Find(path)->GetComponent<Button>()->Click());
        Frame();
    };
    // The prices are 0.75, 6, 4, 6 and 12 in file order, 28.75 together.
    EXPECT_EQ(label("Shown"), "Shown: 5 · 28.75 $");
    EXPECT_EQ(label("Sort/Label"), "Sort: newest");
    // Scrolled away from the top first, so that the return to 0 after the click can be seen.
    section.grid->rect().anchoredPosition.y = 100;
    click("Sort");
    EXPECT_EQ(label("Sort/Label"), "Sort: price");
    EXPECT_EQ(section.grid->rect().anchoredPosition.y, 0) << "a new order is read from the top";
    EXPECT_THAT(CatalogueIds(), ElementsAre(11, 5, 5, 3, 12));
    // Each click moves on by one rarity, starting from all of them, so the fifth reaches Amber.
    // The sixth, at the end of the test, wraps round to all rarities.
    click("RarityFilter");
    click("RarityFilter");
    click("RarityFilter");
    click("RarityFilter");
    click("RarityFilter");
    EXPECT_EQ(label("RarityFilter/Label"), "Amber");
    EXPECT_THAT(CatalogueIds(), ElementsAre(11, 5, 5));
    // With a filter on, the label gives the shown count out of the total, and the sum covers the
    // shown skins: 12 + 6 + 6 = 24.
    EXPECT_EQ(label("Shown"), "Shown: 3 of 5 · 24.00 $");
    // The search works within the rarity filter: "Skin 12" matches the text as well, but it is Red
    // and stays out.
    tools.FindChild("Search")->GetComponent<InputField>()->SetText("SKIN 1");
    Frame();
    EXPECT_THAT(CatalogueIds(), ElementsAre(11));
    // Clearing the search leaves the filter alone, so one more click is needed to bring all five
    // cards back.
    tools.FindChild("Search")->GetComponent<InputField>()->SetText("");
    click("RarityFilter");
    EXPECT_EQ(label("RarityFilter/Label"), "All rarities");
    EXPECT_EQ(Cards().size(), 5u);
}

TEST_F(InventoryViewTest, ASelectionIsSoldTogetherAfterTheConfirmation) {
    services->prefs().SetString("Language", "RU");
    WriteFile(file(), FileOf({"12", "5", "3", "5", "11"}));
    Show();
    GameObject& tools = Tools();
    GameObject& bar = *Screen().FindChild("Selection");
    GameObject& confirm = *shell.modals->FindChild("BulkSellWindow");
    EXPECT_FALSE(bar.activeSelf());
    // The same button starts and ends the selection, so its label changes to "Готово" while the
    // mode is on. The sell button stays disabled as long as nothing is marked.
    ASSERT_TRUE(tools.FindChild("Select")->GetComponent<Button>()->Click());
    Frame();
    EXPECT_TRUE(bar.activeSelf());
    EXPECT_EQ(tools.Find("Select/Label")->GetComponent<Text>()->text(), "Готово");
    EXPECT_FALSE(bar.FindChild("SellSelected")->GetComponent<Button>()->interactable);
    // Newest first: saved ids 6 (11), 5 (5), 4 (3), 3 (5), 2 (12).
    for (int k : {0, 2, 4})
        ASSERT_TRUE(Cards()[static_cast<std::size_t>(k)]->GetComponent<Button>()->Click());
    Frame();
    EXPECT_FALSE(Window().activeInHierarchy()) << "selecting opens no selling window";
    EXPECT_TRUE(Cards()[2]->gameObject().FindChild("True")->activeSelf());
    EXPECT_FALSE(Cards()[1]->gameObject().FindChild("True")->activeSelf());
    // Skins 11, 3 and 12 cost 12 + 4 + 0.75 = 16.75. The confirmation names the same count and
    // sum, and the wallet ends at 116.75.
    EXPECT_EQ(bar.FindChild("Selected")->GetComponent<Text>()->text(), "Выбрано: 3 · 16.75 $");
    ASSERT_TRUE(bar.FindChild("SellSelected")->GetComponent<Button>()->Click());
    Frame();
    ASSERT_TRUE(confirm.activeSelf());
    EXPECT_EQ(confirm.Find("Panel/Text")->GetComponent<Text>()->text(),
              "Продать 3 скина за 16.75 $?");
    EXPECT_THAT(Entries(), ElementsAre("2:12", "3:5", "4:3", "5:5", "6:11"))
        << "nothing sold before the confirmation";
    // The sale happens at this click. The two skins 5 that were not marked keep their saved ids, 3
    // and 5.
    ASSERT_TRUE(confirm.Find("Panel/Sell")->GetComponent<Button>()->Click());
    Frame();
    EXPECT_FALSE(confirm.activeSelf());
    EXPECT_THAT(Entries(), ElementsAre("3:5", "5:5"));
    EXPECT_FLOAT_EQ(coins->CoinsLoad(), 116.75f);
    EXPECT_THAT(CatalogueIds(), ElementsAre(5, 5));
    EXPECT_FALSE(bar.activeSelf()) << "the selection is done";
}

// The Russian form goes by the last digit: 1 takes "скин", 2 to 4 take "скина", the rest "скинов".
// The endings 11 to 14 are the exception and take "скинов", so 21 and 111 differ although both end
// in 1.
TEST(SkinCountTextTest, RussianTakesItsThreePluralForms) {
    EXPECT_EQ(SkinCountText(1, false), "1 skin");
    EXPECT_EQ(SkinCountText(3, false), "3 skins");
    const std::pair<std::size_t, const char*> russian[] = {
        {1, "1 скин"},     {2, "2 скина"},  {5, "5 скинов"},    {11, "11 скинов"},
        {12, "12 скинов"}, {21, "21 скин"}, {104, "104 скина"}, {111, "111 скинов"}};
    for (auto [count, text] : russian) EXPECT_EQ(SkinCountText(count, true), text);
}

TEST_F(InventoryViewTest, ChildDestroyClearsTheContentAndHidesTheSellingPanels) {
    GameObject& screen = scene.root().AddChild("Screen");
    // Without transformChild the component works on the child "Content": it removes what is
    // inside, sets the height back from 930 to 240 and keeps the object itself.
    screen.AddComponent<ChildDestroy>();
    GameObject& content = screen.AddChild("Content");
    content.AddChild("A");
    content.AddChild("B");
    content.rect().sizeDelta = {0, 930};
    GameObject& selling = screen.AddChild("ToSellDrop");
    GameObject& other = screen.AddChild("Other");
    Frame();
    screen.SetActive(false);
    // No frame runs after hiding, so the clearing has to take effect within SetActive itself.
    EXPECT_EQ(content.childCount(), 0u);
    EXPECT_EQ(content.rect().sizeDelta, (Vec2{0, 240}));
    // The panel "ToSellDrop" is switched off along with the screen, while "Other" keeps its own
    // active flag and is not destroyed.
    EXPECT_FALSE(selling.activeSelf());
    EXPECT_TRUE(other.activeSelf());
    EXPECT_FALSE(other.destroyed());
}

}  // namespace
}  // namespace cr::test
