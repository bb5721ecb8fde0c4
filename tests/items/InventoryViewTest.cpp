#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "InventoryFixture.h"
#include "items/ChildDestroy.h"
#include "items/Drop.h"
#include "items/DropCard.h"
#include "items/InventoryScene.h"
#include "items/LoadDrop.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "shell/MenuShell.h"
#include "ui/Ui.h"

namespace cr::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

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
    std::vector<Drop*> Cards() const {
        std::vector<Drop*> cards;
        for (auto& child : section.grid->children()) cards.push_back(child.GetComponent<Drop>());
        return cards;
    }
    std::vector<int> CatalogueIds() const {
        std::vector<int> ids;
        for (Drop* card : Cards()) ids.push_back(card->idItems);
        return ids;
    }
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
        if (*text) WriteFile(file(), text);
        Show();
        EXPECT_TRUE(Cards().empty());
        EXPECT_EQ(GridHeight(), ChildDestroy::kContentHeight);
        EXPECT_TRUE(EmptyStateShown());
        Hide();
    }
}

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
        Hide();
        EXPECT_TRUE(Cards().empty()) << "hiding the screen clears it";
        EXPECT_EQ(GridHeight(), ChildDestroy::kContentHeight);
    }
}

TEST_F(InventoryViewTest, CardsKeepFileOrderAndTheirSavedIds) {
    WriteFile(file(), FileOf({"12", "5", "12"}));
    Show();
    ASSERT_EQ(Cards().size(), 3u);
    EXPECT_THAT(CatalogueIds(), ElementsAre(12, 5, 12));
    EXPECT_EQ(Cards()[0]->idSaveItems, 2);
    EXPECT_EQ(Cards()[2]->idSaveItems, 4);
    EXPECT_EQ(Cards()[1]->textName->text(), "Skin 5");
    EXPECT_EQ(Cards()[1]->spriteImg->sprite, "skins/s5");
    EXPECT_EQ(Cards()[0]->textPricent->text(), "0.75 $");
    EXPECT_EQ(Cards()[2]->gameObject().name(), "Drop_4");
}

TEST_F(InventoryViewTest, TheMainViewSkipsEntriesOutsideTheCatalogueWithoutCountingThem) {
    // 13 is the number of catalogue entries.
    WriteFile(file(), FileOf({"13", "0", "99", "1", "-1", "2", "x", "4"}));
    Show();
    EXPECT_THAT(CatalogueIds(), ElementsAre(0, 1, 2, 4));
    EXPECT_EQ(GridHeight(), 470) << "four cards fill one row";
}

TEST_F(InventoryViewTest, RarityColoursTheBackgroundAndForAmberTheNameToo) {
    WriteFile(file(), FileOf({"5", "4", "0"}));
    Show();
    auto cards = Cards();
    ASSERT_EQ(cards.size(), 3u);
    auto background = [](Drop* card) { return card->GetComponent<Image>()->color; };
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
    Drop* card = Cards()[1];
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
    EXPECT_EQ(WindowPart("Panel/Frame/SpawnPoint")->childCount(), 0u)
        << "the picture goes with the window";
}

TEST_F(InventoryViewTest, SellingTheLastCardShowsTheEmptyStateAndClosingSellsNothing) {
    WriteFile(file(), FileOf({"3"}));
    Show();
    Cards()[0]->Sell();
    WindowPart("Panel/Close")->GetComponent<Button>()->Click();
    Frame();
    EXPECT_FALSE(Window().activeInHierarchy());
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
    const float compact = panel.rect().sizeDelta.y;
    OfferDoubledSale(section, [this] { inventory->SellingDropX2(); });
    EXPECT_GT(panel.rect().sizeDelta.y, compact) << "room for the second control";
    Cards()[0]->Sell();
    Frame();
    ASSERT_TRUE(section.sellX2->Click());
    Frame();
    EXPECT_EQ(coins->CoinsLoad(), 101.5f);
    EXPECT_THAT(Entries(), ElementsAre("3:3"));
    EXPECT_FALSE(Window().activeInHierarchy());
}

TEST_F(InventoryViewTest, TheWindowSpeaksRussianWhenTheLanguageIsRU) {
    services->prefs().SetString("Language", "RU");
    WriteFile(file(), FileOf({"3"}));
    Show();
    Cards()[0]->Sell();
    EXPECT_EQ(WindowPart("Panel/Sell/Label")->GetComponent<Text>()->text(), "Продать");
    EXPECT_EQ(WindowPart("Panel/Price")->GetComponent<Text>()->text(), "4 $");
}

TEST_F(InventoryViewTest, ADamagedFileTellsThePlayerWhenTheScreenOpens) {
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
    picker.SetActive(false);
    auto& load = picker.AddComponent<LoadDrop>();
    load._inventory = inventory;
    load.item = items;
    load.bttnCrafting = {"Pick", [](GameObject& card) { BuildDropCard(card, true); }};
    picker.AddComponent<ChildDestroy>().transformChild = true;
    for (int shown = 0; shown < 2; ++shown) {
        picker.SetActive(true);
        Frame();
        ASSERT_EQ(picker.childCount(), 4u);
        EXPECT_EQ(picker.rect().sizeDelta.y, 100 + 230);
        Drop* last = picker.GetChild(3)->GetComponent<Drop>();
        EXPECT_EQ(last->idItems, 4);
        EXPECT_FALSE(last->gameObject().FindChild("True")->activeSelf());
        picker.SetActive(false);
        Frame();
        EXPECT_EQ(picker.childCount(), 0u);
        picker.rect().sizeDelta.y = 100;
    }
}

TEST_F(InventoryViewTest, ChildDestroyClearsTheContentAndHidesTheSellingPanels) {
    GameObject& screen = scene.root().AddChild("Screen");
    screen.AddComponent<ChildDestroy>();
    GameObject& content = screen.AddChild("Content");
    content.AddChild("A");
    content.AddChild("B");
    content.rect().sizeDelta = {0, 930};
    GameObject& selling = screen.AddChild("ToSellDrop");
    GameObject& other = screen.AddChild("Other");
    Frame();
    screen.SetActive(false);
    EXPECT_EQ(content.childCount(), 0u);
    EXPECT_EQ(content.rect().sizeDelta, (Vec2{0, 240}));
    EXPECT_FALSE(selling.activeSelf());
    EXPECT_TRUE(other.activeSelf());
    EXPECT_FALSE(other.destroyed());
}

}  // namespace
}  // namespace cr::test
