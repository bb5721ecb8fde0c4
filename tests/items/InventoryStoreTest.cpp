/*
 * Runs the inventory store against a real folder: saving, selling, crafting, and recovery from a
 * damaged or unreadable file. A typical test prepares the XML file, calls the store, then compares
 * the file's text, the coin balance and the card. A single sale takes two calls: WindowsSilling
 * names the card, then SellingDrop or SellingDropX2 sells it. Saved ids come from the "id" counter
 * in the prefs and not from the file, so a rewritten file does not set the numbering back. The
 * last two tests check the XML helpers without a store.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "InventoryFixture.h"
#include "items/Drop.h"
#include "items/InventoryXml.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/Language.h"

namespace cr::test {
namespace {

using ::testing::ElementsAre;

// The store with a selling window, a message window and cards to sell.
class InventoryStoreTest : public InventoryTest {
protected:
    // The base SetUp has to run first, since it adds the store that the windows are attached to.
    // Both windows start hidden, so finding one active later means that the store opened it.
    void SetUp() override {
        InventoryTest::SetUp();
        GameObject& window = scene.root().AddChild("Window");
        inventory->windowsSilling.windows = window;
        window.SetActive(false);
        GameObject& message = scene.root().AddChild("Message");
        inventory->messageText = message.AddChild("Text").AddComponent<Text>();
        inventory->messageWindow = message;
        message.SetActive(false);
    }

    // Makes the card alone and writes nothing to the file, so a test can also hold a card whose
    // saved id the file does not have.
    Drop& Card(int idSaveItems, int idItems) {
        GameObject& card = scene.root().AddChild("Card");
        card.AddComponent<Image>();
        auto& drop = card.AddComponent<Drop>();
        drop.idSaveItems = idSaveItems;
        drop.idItems = idItems;
        return drop;
    }

    bool MessageShown() const { return inventory->messageWindow->activeSelf(); }
    std::string Message() const { return inventory->messageText->text(); }
};

TEST_F(InventoryStoreTest, FreshInstallSavesTheFirstSkinWithSavedIdTwoInTheExactFormat) {
    // The counter holds the last id handed out. It starts at 1 and goes up before use, so the
    // first skin gets 2. No file exists until that first save.
    EXPECT_EQ(services->prefs().GetInt("id"), 1) << "the store starts the counter";
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_EQ(Keep(12), 2);
    EXPECT_EQ(services->prefs().GetInt("id"), 2);
    EXPECT_EQ(FileText(), Fixture("one_skin.xml"));
}

// The saves take ids 2, 3 and 4. The file written by hand in between keeps the skin with id 2, and
// its note element must be gone from the final text.
TEST_F(InventoryStoreTest, NewSkinsAppendAfterTheOthersAndOnlySkinsCarryOver) {
    Keep(12);
    // Anything but skins under the root is not carried over by the next save.
    WriteFile(file(), "<root>\n  <InventoryDrop id=\"2\" idItems=\"12\" />\n  <note />\n</root>");
    Keep(12);
    Keep(5);
    EXPECT_EQ(FileText(), Fixture("three_skins.xml"));
}

TEST_F(InventoryStoreTest, AKeptCounterGoesOnFromItsValue) {
    services->prefs().SetInt("id", 41);
    // A second scene on the same services acts like a restart: its store wakes to a counter that
    // is already set and must leave it at 41. The next skin then gets 42.
    Scene other(*services);
    other.root().AddChild("Camera").AddComponent<Inventory>();
    FillTestCatalogue(other.root().AddChild("ItemsList").AddComponent<Items>());
    other.Tick(1.0 / 60);
    EXPECT_EQ(services->prefs().GetInt("id"), 41);
    EXPECT_EQ(Keep(3), 42);
}

TEST_F(InventoryStoreTest, SalesPayThePriceOrTwiceItAndTakeOnlyTheirOwnEntry) {
    struct Row {
        bool doubled;
        float paid;
    } rows[] = {{false, 0.75f}, {true, 1.5f}};
    // The file and the balance are reset for each round but the counter is not: the first round
    // uses ids 2 and 3, the second 4 and 5. The expected entry is therefore built from the
    // returned id.
    for (const Row& row : rows) {
        std::filesystem::remove(file());
        coins->CoinsSave(100);
        int first = Keep(12), second = Keep(12);
        ASSERT_NE(first, second) << "two cards of one skin have their own saved ids";
        // Both entries hold catalogue id 12, and the card names the second one. That the first
        // entry remains shows that a sale matches by saved id, not by catalogue id.
        Drop& card = Card(second, 12);
        inventory->WindowsSilling(card.gameObject());
        EXPECT_TRUE(inventory->windowsSilling.windows->activeSelf());
        row.doubled ? inventory->SellingDropX2() : inventory->SellingDrop();
        // Twice 0.75 is 1.5, so the balance is 100.75 or 101.5. Both are exact in a float, which
        // allows a plain equality check.
        EXPECT_EQ(coins->CoinsLoad(), 100 + row.paid) << "doubled " << row.doubled;
        EXPECT_THAT(Entries(), ElementsAre(std::to_string(first) + ":12"));
        EXPECT_TRUE(card.gameObject().destroyed());
        EXPECT_FALSE(inventory->windowsSilling.windows->activeSelf());
        Frame();
    }
}

TEST_F(InventoryStoreTest, SellingTheOnlySkinLeavesAnEmptyRoot) {
    inventory->WindowsSilling(Card(Keep(12), 12).gameObject());
    inventory->SellingDrop();
    EXPECT_EQ(FileText(), "<root />");
}

TEST_F(InventoryStoreTest, AnIdNotInTheFileRewritesItUnchangedAndPaysNothing) {
    Keep(12);
    Keep(3);
    const std::string before = FileText();
    // The result is true although no entry has id 99: it does not tell the caller that something
    // was taken. A sale of the same id, below, must not pay on the strength of such a result.
    EXPECT_TRUE(inventory->CraftingDropDellit(99));
    EXPECT_EQ(FileText(), before);

    Drop& stale = Card(99, 3);
    inventory->WindowsSilling(stale.gameObject());
    inventory->SellingDrop();
    EXPECT_EQ(FileText(), before);
    EXPECT_EQ(coins->CoinsLoad(), 100);
    EXPECT_FALSE(stale.gameObject().destroyed()) << "the card stays";
    EXPECT_FALSE(inventory->windowsSilling.windows->activeSelf());
}

TEST_F(InventoryStoreTest, CraftingTakesTheFirstEntryWithTheIdAndPaysNothing) {
    // The counter gives 2, 3 and 4 here, so the spent id is 3, the one that the file below holds
    // twice.
    Keep(1);
    int spent = Keep(2);
    Keep(3);
    // A lost counter can hand out an id twice; the first in file order goes.
    WriteFile(file(),
              "<root><InventoryDrop id=\"3\" idItems=\"2\" /><InventoryDrop id=\"2\" "
              "idItems=\"1\" /><InventoryDrop id=\"3\" idItems=\"9\" /></root>");
    EXPECT_TRUE(inventory->CraftingDropDellit(spent));
    EXPECT_THAT(Entries(), ElementsAre("2:1", "3:9"));
    EXPECT_EQ(coins->CoinsLoad(), 100);
}

// Payment and the removal of the card both depend on the write. When it fails, the balance stays
// at 100, the card stays in place and the player gets a message.
TEST_F(InventoryStoreTest, ASaleWhoseWriteFailsPaysNothingAndKeepsTheCard) {
    Drop& card = Card(Keep(12), 12);
    inventory->Load();
    std::filesystem::remove_all(dir.path());  // the folder is gone: nothing can be written
    inventory->WindowsSilling(card.gameObject());
    inventory->SellingDrop();
    EXPECT_EQ(coins->CoinsLoad(), 100);
    EXPECT_FALSE(card.gameObject().destroyed());
    EXPECT_TRUE(MessageShown());
    EXPECT_EQ(Message(), "The inventory could not be saved. Nothing was changed.");
    // The document has to outlive the call, because a pugixml node is a handle into its document
    // and owns nothing. The direct save reports the same failure as false.
    pugi::xml_document drop = NewInventoryDrop(services->prefs(), 4);
    EXPECT_FALSE(inventory->SaveInventory(drop.first_child()));
}

// Three of five sold together: one operation of the journal, the other two entries byte for
// byte as they were, the sum paid once.
TEST_F(InventoryStoreTest, ABulkSaleTakesItsSkinsInOneOperationAndPaysTheirSum) {
    // The saved ids become 2 to 6 in this order, so ids 3, 6 and 4 are catalogue skins 12, 12 and
    // 3. They sell for 0.75 + 0.75 + 4 = 5.5.
    for (int idItems : {1, 12, 3, 5, 12}) Keep(idItems);
    // Read after the five saves, so that the difference checked below belongs to the sale alone.
    const int sequence = services->prefs().GetInt(Journal::kSequenceKey);
    EXPECT_EQ(inventory->SellMany({3, 6, 4, 6}), Inventory::Outcome::Done)
        << "an id named twice is sold once";
    EXPECT_EQ(FileText(),
              "<root>\n  <InventoryDrop id=\"2\" idItems=\"1\" />\n"
              "  <InventoryDrop id=\"5\" idItems=\"5\" />\n</root>");
    EXPECT_FLOAT_EQ(coins->CoinsLoad(), 100 + 0.75f + 4 + 0.75f);
    EXPECT_EQ(services->prefs().GetInt(Journal::kSequenceKey), sequence + 1);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "journal.dat")) << "settled";
}

// A sale rewrites the whole file from its InventoryDrop entries. The note and the XML comment are
// lost, while the entry with id "x" survives with its text unchanged, although that id does not
// read as a number.
TEST_F(InventoryStoreTest, ASaleKeepsOnlyTheOtherSkinsOfTheFile) {
    WriteFile(file(),
              "<root><note /><InventoryDrop id=\"2\" idItems=\"3\" /><!-- x -->"
              "<InventoryDrop id=\"x\" idItems=\"3\" /><InventoryDrop id=\"3\" idItems=\"12\" />"
              "</root>");
    EXPECT_EQ(inventory->SellMany({3}), Inventory::Outcome::Done);
    EXPECT_EQ(FileText(),
              "<root>\n  <InventoryDrop id=\"2\" idItems=\"3\" />\n"
              "  <InventoryDrop id=\"x\" idItems=\"3\" />\n</root>");
}

// A bulk sale is all or nothing: id 2 is in the file, but 99 is not, so id 2 is not sold either.
// An empty list also gives NotSaved rather than Done.
TEST_F(InventoryStoreTest, ABulkSaleWithASkinNoLongerThereSellsNothing) {
    for (int idItems : {1, 12, 3}) Keep(idItems);
    const std::string before = FileText();
    EXPECT_EQ(inventory->SellMany({2, 99}), Inventory::Outcome::NotSaved);
    EXPECT_EQ(inventory->SellMany({}), Inventory::Outcome::NotSaved);
    EXPECT_EQ(FileText(), before);
    EXPECT_EQ(coins->CoinsLoad(), 100);
}

// A damaged file is kept aside byte for byte; what still reads becomes the inventory.
TEST_F(InventoryStoreTest, ADamagedFileIsKeptAsideAndItsWellFormedSkinsAreSaved) {
    // An entry is salvaged when both its numbers read, whatever the top element is called; the cut
    // entry and the one with "x" are dropped. A file of zero length counts as damaged, unlike a
    // file that does not exist. The explicit length 10 keeps the two zero bytes at the end of the
    // binary row, where a plain C string would stop.
    struct Row {
        const char* what;
        std::string bytes;
        std::vector<std::string> salvaged;
    } rows[] = {
        {"cut short",
         "<root>\n  <InventoryDrop id=\"2\" idItems=\"12\" />\n  <InventoryDrop id=\"3\" idIt",
         {"2:12"}},
        {"another top element",
         "<inventory><InventoryDrop id=\"5\" idItems=\"1\" /></inventory>",
         {"5:1"}},
        {"a broken entry among good ones",
         "<root><InventoryDrop id=\"2\" idItems=\"x\" /><InventoryDrop id=\"3\" "
         "idItems=\"4\"></root>",
         {"3:4"}},
        {"not XML", std::string("\x89PNG\r\n\x1a\n\0\0", 10), {}},
        {"empty", "", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The folder is emptied and the message hidden for each row, so the single copy and the
        // open window found below must come from this row's load.
        for (auto& old : std::filesystem::directory_iterator(dir.path()))
            std::filesystem::remove(old);
        inventory->messageWindow->SetActive(false);
        WriteFile(file(), row.bytes);

        inventory->Load();
        EXPECT_EQ(Entries(), row.salvaged);
        std::vector<std::filesystem::path> aside;
        for (auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename().string().starts_with("Date.xml.damaged-"))
                aside.push_back(entry.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), row.bytes);
        EXPECT_TRUE(MessageShown());
        EXPECT_EQ(Message(),
                  "The inventory file was damaged. A copy of it has been kept, and the "
                  "skins that could be read have been restored.");
    }
    // After the last row nothing was salvaged, and the store must still accept a new skin. The id
    // is taken from the return value, so the test does not depend on where the counter stands.
    int next = Keep(7);
    EXPECT_THAT(Entries(), ElementsAre(std::to_string(next) + ":7"));
}

// A read that fails (here: EISDIR) is not damage: nothing moves aside, nothing is written.
TEST_F(InventoryStoreTest, AFailedReadIsReportedAndNothingIsWrittenOrMovedAside) {
    // A directory in the file's place can be found but not read as a file. The file inside it
    // shows whether the store has replaced or moved it.
    std::filesystem::create_directory(file());
    WriteFile(file() / "keep", "x");
    inventory->Load();
    EXPECT_TRUE(std::filesystem::is_directory(file()));
    EXPECT_EQ(ReadFile(file() / "keep"), "x");
    for (auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("Date.xml.damaged-"));
    EXPECT_EQ(Message(),
              "The inventory file could not be read. It has been left as it is; nothing was "
              "changed.");
    // The save must be refused as well: writing a new inventory here would drop skins that the
    // store was unable to read.
    pugi::xml_document drop = NewInventoryDrop(services->prefs(), 4);
    EXPECT_FALSE(inventory->SaveInventory(drop.first_child()));
}

TEST_F(InventoryStoreTest, TheDamageMessageFollowsTheLanguage) {
    services->prefs().SetString("Language", "RU");
    // An unclosed root is damage with nothing to salvage. Keep has to get past it: the message
    // appears, then the new skin is saved as the sole entry, with id 2.
    WriteFile(file(), "<root>");
    Keep(3);
    EXPECT_TRUE(Message().starts_with("Файл инвентаря был повреждён.")) << Message();
    EXPECT_THAT(Entries(), ElementsAre("2:3"));
}

// The file's text is pugixml's indented print of the root, whatever the root holds: the usual
// skins written straight out, and what a foreign or damaged file brings.
TEST(InventoryXmlTest, TheFileTextIsTheXmlWritersPrint) {
    // The second root has the usual form, id and then idItems, both plain numbers. Most of the
    // others depart from it in one respect, such as swapped, extra or absent attributes,
    // characters that need escaping, a nested element, a foreign sibling or bare text in the root.
    const char* const roots[] = {
        "<root/>",
        "<root><InventoryDrop id='2' idItems='12'/></root>",
        "<root><InventoryDrop id='2' idItems='12'/><InventoryDrop id='-7' idItems='x1'/></root>",
        "<root><InventoryDrop idItems='12' id='2'/></root>",
        "<root><InventoryDrop id='2' idItems='12' extra='1'/></root>",
        "<root><InventoryDrop id='2'/></root>",
        "<root><InventoryDrop id='a&amp;b' idItems='&quot;&lt;'/></root>",
        "<root><InventoryDrop id='2' idItems='1 2'/></root>",
        "<root><InventoryDrop id='2' idItems='12'><Inside/></InventoryDrop></root>",
        "<root><Other/><InventoryDrop id='2' idItems='12'/></root>",
        "<root a='1'><InventoryDrop id='2' idItems='12'/></root>",
        "<top><InventoryDrop id='2' idItems='12'/></top>",
        "<root>text</root>",
    };
    for (const char* xml : roots) {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(xml)) << xml;
        std::ostringstream printed;
        // pugixml's own output serves as the expected text: two spaces of indent and no XML
        // declaration.
        document.document_element().print(
            printed, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
        std::string expected = printed.str();
        // The print ends in a newline, which the file's text does not have.
        if (expected.ends_with('\n')) expected.pop_back();
        EXPECT_EQ(InventoryText(document.document_element()), expected) << xml;
    }
}

// 2147483647 is the largest 32-bit int, so one more has no value instead of wrapping round.
// Trailing characters also void the number: "12a" does not read as 12.
TEST(InventoryXmlTest, NumbersReadOnlyAsPlainDecimal32BitIntegers) {
    struct Row {
        const char* text;
        std::optional<int> value;
    } rows[] = {{"12", 12},         {"-3", -3}, {"0", 0},    {"2147483647", 2147483647},
                {"2147483648", {}}, {"", {}},   {"12a", {}}, {"1.5", {}},
                {"x", {}}};
    for (const Row& row : rows) {
        pugi::xml_document document;
        auto drop = document.append_child("InventoryDrop");
        drop.append_attribute("id") = row.text;
        EXPECT_EQ(DropNumber(drop.attribute("id")), row.value) << '"' << row.text << '"';
    }
    // An empty handle is what pugixml returns for an attribute that is not there, so an entry
    // without an id needs no check before this call.
    EXPECT_EQ(DropNumber(pugi::xml_attribute()), std::nullopt);
}

}  // namespace
}  // namespace cr::test
