/*
 * Runs the inventory's filter, sort and search over a small catalogue held in memory, with no
 * scene or file. ApplyQuery takes the owned skins, the catalogue and a query; the tests compare
 * the catalogue ids it returns, in order, and TotalValue then prices such a list. The last two
 * tests check the text helpers FoldCase and WeaponName by themselves.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/InventoryQuery.h"
#include "items/Items.h"

namespace cr::test {
namespace {

using Gun = ItemsParanetrs::ObjectGun;
using Rarity = ItemsParanetrs::ComponentType;

// Six skins; saved id 10 + catalogue id, so the newest is the highest catalogue id.
class InventoryQueryTest : public ::testing::Test {
protected:
    // Catalogue ids follow the order of these calls: Redline is 0, Fade 1, Asiimov 2 and so on to
    // Wasteland, 5. The expected lists below use those numbers, so a skin inserted anywhere but at
    // the end shifts them.
    InventoryQueryTest() {
        Add("AK-47 | Redline", 12.5f, Rarity::Red, Gun::AK47);
        Add("Glock-18 | Fade", 3, Rarity::Purple, Gun::Glock18);
        Add("awp | Asiimov", 40, Rarity::Red, Gun::AWP);
        Add("AK-47 | Тигровый зуб", 3, Rarity::Blue, Gun::AK47);
        Add("Нож | Ёлка", 0.5f, Rarity::Amber, Gun::Null);
        // Rarity 0 means no rarity: this skin comes last when sorting by rarity. In a query the
        // same 0 means no rarity filter.
        Add("Glock-18 | Wasteland", 0.25f, ItemsParanetrs::ComponentType{0}, Gun::Glock18);
        for (int id = 0; id < static_cast<int>(catalogue.item.size()); ++id)
            skins.push_back({10 + id, id});
    }
    void Add(const char* name, float price, Rarity rarity, Gun gun) {
        ItemsParanetrs skin;
        skin.name = name;
        skin.itemsPricent = price;
        skin.color = rarity;
        skin.objectGun = gun;
        catalogue.item.push_back(skin);
    }
    std::vector<int> Shown(const InventoryQuery& query) const {
        std::vector<int> ids;
        for (const OwnedSkin& skin : ApplyQuery(skins, catalogue, query))
            ids.push_back(skin.idItems);
        return ids;
    }

    Items catalogue;
    std::vector<OwnedSkin> skins;
};

// Filter number 4 is Red, which skins 0 and 2 have. In the name order, "awp" must land between
// "AK-47" and "Glock-18"; a plain byte comparison would put its small letter after both.
TEST_F(InventoryQueryTest, OrdersFiltersAndSearchesAsAsked) {
    struct Case {
        const char* what;
        InventoryQuery query;
        std::vector<int> shown;  // catalogue ids, in order
    } cases[] = {
        {"newest first", {}, {5, 4, 3, 2, 1, 0}},
        {"price from the top, equal prices newest first",
         {InventorySort::Price, 0, Gun::Null, ""},
         {2, 0, 3, 1, 4, 5}},
        {"rarity from the top, no rarity last",
         {InventorySort::Rarity, 0, Gun::Null, ""},
         {4, 2, 0, 1, 3, 5}},
        {"name from A whatever the case",
         {InventorySort::Name, 0, Gun::Null, ""},
         {0, 3, 2, 1, 5, 4}},
        {"one rarity", {InventorySort::Newest, 4, Gun::Null, ""}, {2, 0}},
        {"one weapon", {InventorySort::Newest, 0, Gun::AK47, ""}, {3, 0}},
        {"rarity and weapon together", {InventorySort::Newest, 4, Gun::AK47, ""}, {0}},
        {"Latin in another case", {InventorySort::Newest, 0, Gun::Null, "REDLINE"}, {0}},
        {"Latin anywhere in the name", {InventorySort::Newest, 0, Gun::Null, "glock"}, {5, 1}},
        {"Cyrillic in another case", {InventorySort::Newest, 0, Gun::Null, "ТИГРОВ"}, {3}},
        {"Cyrillic Ё small", {InventorySort::Newest, 0, Gun::Null, "ёлка"}, {4}},
        {"the rarity's Russian name", {InventorySort::Newest, 0, Gun::Null, "красн"}, {2, 0}},
        {"the rarity's English name", {InventorySort::Newest, 0, Gun::Null, "amber"}, {4}},
        {"search within a filter, by price",
         {InventorySort::Price, 0, Gun::Glock18, "-18"},
         {1, 5}},
        {"nothing matches", {InventorySort::Newest, 0, Gun::Null, "zzz"}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Shown(c.query), c.shown) << c.what;
}

TEST_F(InventoryQueryTest, TheTotalIsWhatTheShownSkinsSellFor) {
    // 12.5 + 3 + 40 + 3 + 0.5 + 0.25 = 59.25. These prices are exact in binary, so the float
    // values add up without rounding.
    EXPECT_DOUBLE_EQ(TotalValue(ApplyQuery(skins, catalogue, {}), catalogue), 59.25);
    InventoryQuery ak{InventorySort::Newest, 0, Gun::AK47, ""};
    EXPECT_DOUBLE_EQ(TotalValue(ApplyQuery(skins, catalogue, ak), catalogue), 15.5);
    EXPECT_DOUBLE_EQ(TotalValue({}, catalogue), 0);
}

TEST(FoldCaseTest, MakesLatinAndCyrillicCapitalsSmallAndLeavesTheRest) {
    EXPECT_EQ(FoldCase("AK-47 | RedLine"), "ak-47 | redline");
    // Ё lies outside the unbroken А to Я range in Unicode, so it needs its own case in the
    // folding.
    EXPECT_EQ(FoldCase("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"), "абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    EXPECT_EQ(FoldCase("уже малые, № 5 ✓"), "уже малые, № 5 ✓");
    // 0xD0 opens a two-byte UTF-8 sequence; with the second byte absent, the folding must not
    // reach past the end of the string.
    EXPECT_EQ(FoldCase("\xD0"), "\xD0") << "a cut sequence stays as it was";
}

// The space before the bar is dropped too, and a name without a bar comes back whole.
TEST(WeaponNameTest, IsThePartBeforeTheBar) {
    EXPECT_EQ(WeaponName("AK-47 | Redline"), "AK-47");
    EXPECT_EQ(WeaponName("Knife"), "Knife");
}

}  // namespace
}  // namespace cr::test
