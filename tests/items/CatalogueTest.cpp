/*
 * Checks the skin catalogue from three sides: the content that ships with the game, the loader's
 * behaviour on bad files, and the helper that adds entries by hand. LoadCatalogue reports through
 * a returned message and fills an Items object passed in, so the tests look at both the message
 * and what became of that object. HelperItems works on a pending entry, which AddItems either
 * appends to the same kind of list or rejects with a logged line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "items/HelperItems.h"
#include "items/Items.h"
#include "platform/store/AtomicFile.h"

namespace cr {
namespace {

using Rarity = ItemsParanetrs::ComponentType;

TEST(CatalogueTest, ShippedCatalogueCoversEveryWeaponAndRarityWithMostlyCheapSkins) {
    Items items;
    ASSERT_EQ(LoadCatalogue(CASEROLL_CONTENT_DIR "/catalogue.json", items), "");
    ASSERT_GE(items.item.size(), 150u);
    std::set<int> guns, rarities;
    std::set<std::string> names;
    int cheap = 0, dear = 0;
    for (auto& e : items.item) {
        guns.insert(static_cast<int>(e.objectGun));
        rarities.insert(static_cast<int>(e.color));
        // insert reports false in second when the name is already in the set, so the message names
        // the repeated skin.
        EXPECT_TRUE(names.insert(e.name).second) << "duplicate name " << e.name;
        EXPECT_GT(e.itemsPricent, 0) << e.name;
        // Prices from 5 up to 100 count on neither side. With 10 dear skins, for example, the
        // check at the end needs at least 41 cheap ones.
        cheap += e.itemsPricent < 5;
        dear += e.itemsPricent >= 100;
    }
    EXPECT_EQ(guns.size(), 34u);
    // The set is sorted, so its first element is the lowest gun value; 1 here means that no skin
    // was left with the unset value 0.
    EXPECT_EQ(*guns.begin(), 1);
    EXPECT_EQ(rarities, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_GT(cheap, 4 * dear);
}

TEST(CatalogueTest, RarityColoursAndNames) {
    Items items;
    // The colours differ in their red part, so picking a neighbouring entry would be noticed.
    for (int i = 0; i < 5; ++i) items.colors.push_back({0.1f * static_cast<float>(i), 0, 0, 1});
    items.item.resize(2);
    items.item[0].color = Rarity::Purple;
    // RarityColor takes either an item id or a rarity. The id 0 leads to a purple skin, which uses
    // the third colour: rarities start at 1 and the colour list at 0.
    EXPECT_EQ(items.RarityColor(0), items.colors[2]);
    EXPECT_FALSE(items.RarityColor(1)) << "rarity left at 0 has no colour";
    EXPECT_FALSE(items.RarityColor(static_cast<Rarity>(6)));
    EXPECT_FALSE(items.RarityColor(2)) << "an id outside the list";
    EXPECT_STREQ(RarityName(Rarity::VioletBlue), "VioletBlue");
    EXPECT_STREQ(RarityName(Rarity::Amber), "Amber");
}

TEST(CatalogueTest, DamagedFilesGiveAClearMessageAndChangeNothing) {
    auto dir = std::filesystem::temp_directory_path() / "caseroll-catalogue-test";
    std::filesystem::create_directories(dir);
    // Each row gets further into the loader than the one before: broken JSON, then valid JSON with
    // one colour instead of five, then enough colours but an entry without its required texts.
    struct Row {
        const char* content;
        const char* message;
    } rows[] = {
        {"{not json", "is not valid JSON"},
        {R"({"colors": [[1,1,1,1]], "item": []})", "five rarity colours"},
        {R"({"colors": [[1,1,1,1],[1,1,1,1],[1,1,1,1],[1,1,1,1],[1,1,1,1]], "item": [{"name": "A"}]})",
         "entry 0 has no text \"urlNameSkinsTexture\""},
    };
    for (auto& row : rows) {
        auto path = (dir / "catalogue.json").string();
        ASSERT_EQ(WriteFileAtomic(path, row.content), "");
        Items items;
        // Three blank entries stand for a catalogue loaded earlier. If the loader cleared or
        // filled the list before finding the error, the count would change.
        items.item.resize(3);
        auto error = LoadCatalogue(path, items);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(row.message), std::string::npos) << error;
        EXPECT_EQ(items.item.size(), 3u);
    }
    // The loader needs an object it can modify, and dereferencing the temporary unique_ptr
    // supplies one that lives until the end of the statement.
    EXPECT_NE(LoadCatalogue((dir / "missing.json").string(), *std::make_unique<Items>()), "");
    std::filesystem::remove_all(dir);
}

class HelperItemsTest : public ::testing::Test {
protected:
    Items items;
    HelperItems helper;
    std::vector<std::string> logged;
    void SetUp() override {
        items.item.push_back({"AK-47 | Ember Tide", "ak47_ember_tide", "skins/ak47_ember_tide",
                              1.5f, Rarity::Blue, ItemsParanetrs::ObjectGun::AK47});
        // The helper is wired by hand: it appends to this list, and its log lines are collected
        // for the tests to compare.
        helper.itemsScript = &items;
        helper.log = [this](const std::string& line) { logged.push_back(line); };
    }
    void Pending(std::string name, std::string sprite, float price) {
        helper.items = {std::move(name), "tex",       std::move(sprite),
                        price,           Rarity::Red, ItemsParanetrs::ObjectGun::AWP};
    }
};

TEST_F(HelperItemsTest, AppendsCompleteNewEntriesAndClearsThePendingOneAlways) {
    struct Row {
        const char* name;
        const char* sprite;
        float price;
        const char* log;  // nullptr: appended
    } rows[] = {
        {"AWP | Quartz Glyph", "skins/awp", 30, nullptr},
        {"AK-47 | Ember Tide", "skins/other", 3, "Найден клон придмета!"},
        {"ak-47 | ember tide", "skins/other", 3, nullptr},  // the comparison is exact
        {"AWP | No Price", "skins/awp", 0, "Пустые поля!"},
        {"AWP | No Picture", "", 3, "Пустые поля!"},
        {"", "skins/awp", 3, "Пустые поля!"},
    };
    // The rows share one list, so accepted entries stay for the rows after them. The clone in the
    // second row is a clone of the skin added in SetUp, and the lower-case spelling of that name
    // is accepted as new.
    for (auto& row : rows) {
        logged.clear();
        auto before = items.item.size();
        Pending(row.name, row.sprite, row.price);
        helper.AddItems();
        if (row.log) {
            EXPECT_EQ(logged, (std::vector<std::string>{row.log})) << row.name;
            EXPECT_EQ(items.item.size(), before) << row.name;
        } else {
            EXPECT_TRUE(logged.empty()) << row.name;
            EXPECT_EQ(items.item.back().name, row.name);
        }
        // The pending entry has to be blank after a refusal as well as after a success, otherwise
        // values from one attempt would leak into the next.
        EXPECT_EQ(helper.items.name, "");
        EXPECT_EQ(helper.items.itemsPricent, 0);
        EXPECT_EQ(helper.items.color, Rarity{0});
        EXPECT_EQ(helper.items.objectGun, ItemsParanetrs::ObjectGun::Null);
    }
}

}  // namespace
}  // namespace cr
