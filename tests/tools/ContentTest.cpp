// Reading content/ for the generator: picture names, skipped entries, the badge lists.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "Content.h"

namespace artgen {
namespace {

namespace fs = std::filesystem;

// Accepted names consist of letters, digits, underscores and hyphens directly under the given
// folder. A dot is refused, which rules out both "../" and a ready-made extension, and so are a
// further slash, a space, an empty name and another folder.
TEST(SpriteBaseName, AcceptsOnlyPlainNamesInTheFolder) {
    const struct {
        const char* sprite;
        bool ok;
        const char* base;
    } cases[] = {
        {"skins/ak_47_ember", true, "ak_47_ember"},
        {"skins/MP5-SD_x", true, "MP5-SD_x"},
        {"skins/", false, ""},
        {"cases/ak", false, ""},
        {"skins/../../etc/passwd", false, ""},
        {"skins/a/b", false, ""},
        {"skins/a b", false, ""},
        {"/skins/a", false, ""},
        {"skins/a.png", false, ""},
    };
    for (const auto& c : cases) {
        std::string base;
        EXPECT_EQ(spriteBaseName(c.sprite, "skins", base), c.ok) << c.sprite;
        // The result is compared only on success; what base holds after a refusal is not part of
        // the check.
        if (c.ok) {
            EXPECT_EQ(base, c.base) << c.sprite;
        }
    }
}

// The folder is named by process alone, so the tests of one process share the path. TearDown
// removes it, so the next test starts without the files of the last.
class ContentTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() / ("caseroll-artgen-content-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    void write(const char* file, const char* text) { std::ofstream(dir_ / file) << text; }

    fs::path dir_;
};

TEST_F(ContentTest, SkipsUnusableEntriesAndKeepsTheRest) {
    write("catalogue.json", R"({"item": [
        {"name": "AK-47 | Ember Tide", "urlNameSkinsTexture": "ak_ember", "items": "skins/ak_ember", "color": 5, "objectGun": 11},
        {"name": "bad", "items": "skins/../../escape", "color": 1},
        7,
        {"name": "MAG-7 | Kelp", "items": "skins/mag_kelp", "color": "red", "objectGun": 29}
    ]})");
    write(
        "cases.json",
        R"({"cases": [{"picture": "cases/starter", "lvlOpenCase": 3, "itemsCase": [0, 3, "x"]}, {"picture": "x/../y"}]})");
    Content content;
    std::vector<std::string> problems;
    ASSERT_TRUE(loadContent(dir_, content, problems));

    // Of four entries two remain: the name leading out of the folder and the bare number are
    // dropped.
    ASSERT_EQ(content.skins.size(), 2u);
    EXPECT_EQ(content.skins[0].texture, "ak_ember");
    EXPECT_EQ(content.skins[0].rarity, 5);
    EXPECT_EQ(content.skins[1].sprite, "mag_kelp");
    EXPECT_EQ(content.skins[1].texture, "mag_kelp");  // no texture name: the sprite's stands in
    // The colour "red" is not a number, so the rarity falls to 1 and the entry is kept.
    EXPECT_EQ(content.skins[1].rarity, 1);
    EXPECT_EQ(content.skins[1].catalogueId, 3);  // ids stay the catalogue's positions
    ASSERT_EQ(content.cases.size(), 1u);
    // The text "x" is dropped from the item list without costing the case its other items.
    EXPECT_EQ(content.cases[0].items, (std::vector<int>{0, 3}));
    EXPECT_TRUE(content.cases[0].levelLocked);
    EXPECT_EQ(problems.size(), 2u);
    // Without badges.json the built-in pins and stripes are drawn.
    EXPECT_EQ(content.badges.size(), 13u);
    // Only the two files that exist are listed; the absent badges.json is not.
    EXPECT_EQ(content.inputFiles.size(), 2u);
}

// There is no cases.json in this test, and loading still succeeds.
TEST_F(ContentTest, ReadsTheBadgeListWhenThereIsOne) {
    write("catalogue.json", R"({"item": []})");
    write(
        "badges.json",
        R"({"pins": [{"id": 0}, {"id": 4}, {"id": 4}], "stripes": [{"id": 0}, {"id": 2, "picture": "badges/gold"}]})");
    Content content;
    std::vector<std::string> problems;
    ASSERT_TRUE(loadContent(dir_, content, problems));
    std::vector<std::string> pictures;
    for (const BadgeEntry& b : content.badges) pictures.push_back(b.picture);
    // Pins come before stripes. The repeated id 4 gives one badge, and a badge without a picture
    // is named by its kind and id. The last one has its own picture, whose folder is cut off to
    // leave "gold".
    EXPECT_EQ(pictures, (std::vector<std::string>{"pin0", "pin4", "stripe0", "gold"}));
    EXPECT_TRUE(content.badges.back().stripe);
}

TEST_F(ContentTest, AMissingOrBrokenCatalogueIsReported) {
    Content content;
    std::vector<std::string> problems;
    EXPECT_FALSE(loadContent(dir_, content, problems));
    write("catalogue.json", "[1, 2]");
    EXPECT_FALSE(loadContent(dir_, content, problems));
    // The list is not cleared between calls, so the missing file and the one holding an array
    // instead of an object add one problem each.
    EXPECT_EQ(problems.size(), 2u);
}

}  // namespace
}  // namespace artgen
