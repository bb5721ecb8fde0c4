// The generator run end to end on the real content, and the caching of its output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "ArtGenerator.h"
#include "BadgePainter.h"
#include "CasePainter.h"
#include "FlagPainter.h"
#include "IconPainter.h"
#include "MediaFiles.h"
#include "SpriteSheet.h"
#include "WeaponPainter.h"

namespace artgen {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Gives each test its own folder, named after the process and the test, so tests running side by
// side do not meet. Tests that need their own input write it to "content" in there, and all output
// goes to "art".
class ArtGeneratorTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("caseroll-artgen-" + std::to_string(::getpid()) + "-" + info->name());
        // A folder left by an interrupted run could bear the same name, and old pictures in it
        // would change what the generator finds.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "content");
    }
    void TearDown() override { fs::remove_all(dir_); }

    static json readJson(const fs::path& path) {
        std::ifstream in(path);
        // Broken JSON throws here, which fails the test at once instead of letting it go on with
        // an empty document.
        return json::parse(in);
    }
    void writeContent(const std::string& file, const json& doc) {
        std::ofstream(dir_ / "content" / file) << doc.dump();
    }

    // Decodes a picture and checks its size and that it shows something.
    static test::Picture expectPicture(const fs::path& path, int width, int height) {
        std::string error;
        test::Picture picture = test::readPng(path, error);
        EXPECT_EQ(error, "") << path;
        EXPECT_EQ(picture.width, width) << path;
        EXPECT_EQ(picture.height, height) << path;
        // Counts pixels whose alpha, the fourth byte of each, is above 200. More than one in
        // twenty must be that solid: a 100 by 100 picture needs over 500 of them. A file that
        // failed to decode has no pixels and fails here too.
        size_t opaque = 0;
        for (size_t i = 3; i < picture.rgba.size(); i += 4) opaque += picture.rgba[i] > 200;
        EXPECT_GT(opaque, picture.rgba.size() / 4 / 20) << path << " is nearly empty";
        return picture;
    }

    fs::path dir_;
};

TEST_F(ArtGeneratorTest, DrawsEveryPictureAndSoundOfTheContent) {
    ArtGenerator generator(CASEROLL_CONTENT_DIR, dir_ / "art", "");
    const RunSummary summary = generator.run(4);
    ASSERT_TRUE(summary.ok);
    EXPECT_TRUE(generator.problems().empty());
    const fs::path art = dir_ / "art";

    // One distinct picture per catalogue skin, under the name the catalogue gives its sprite.
    const json catalogue = readJson(fs::path(CASEROLL_CONTENT_DIR) / "catalogue.json");
    // A set keeps equal pixel data once, so two skins drawn alike would leave it smaller than the
    // catalogue.
    std::set<std::vector<std::uint8_t>> skins;
    for (const json& item : catalogue["item"]) {
        // The sprite name includes its folder, as in "skins/name", so the joined path leads to a
        // subfolder of the art.
        const std::string sprite = item["items"];
        skins.insert(expectPicture(art / (sprite + ".png"), kSkinWidth, kSkinHeight).rgba);
    }
    EXPECT_EQ(skins.size(), catalogue["item"].size());

    // Works as for the skins: the set's size shows whether two cases share one drawing.
    std::set<std::vector<std::uint8_t>> cases;
    const json caseList = readJson(fs::path(CASEROLL_CONTENT_DIR) / "cases.json");
    for (const json& c : caseList["cases"]) {
        const std::string picture = c["picture"];
        cases.insert(expectPicture(art / (picture + ".png"), kCaseWidth, kCaseHeight).rgba);
    }
    EXPECT_EQ(cases.size(), caseList["cases"].size());

    for (const char* flag : {"flags/ru.png", "flags/en.png"})
        expectPicture(art / flag, kFlagWidth, kFlagHeight);
    for (const char* badge :
         {"badges/pin0.png", "badges/pin7.png", "badges/stripe0.png", "badges/stripe4.png"}) {
        expectPicture(art / badge, kBadgeSize, kBadgeSize);
    }

    // The bar's section icons are white so the game's tint shows true; the coin keeps its gold.
    std::set<std::vector<std::uint8_t>> icons;
    for (const char* name : {"cases", "inventory", "minigames", "profile", "chat", "settings"}) {
        const test::Picture icon =
            expectPicture(art / "ui" / (std::string(name) + ".png"), kUiIconSize, kUiIconSize);
        // Only pixels with some alpha count, since the colour of a fully transparent one is never
        // seen. The smallest channel decides: 255, 255, 240 is tinted, while 252, 251, 250 still
        // passes as white.
        size_t tinted = 0;
        for (size_t i = 0; i < icon.rgba.size(); i += 4)
            tinted += icon.rgba[i + 3] > 0 &&
                      std::min({icon.rgba[i], icon.rgba[i + 1], icon.rgba[i + 2]}) < 250;
        EXPECT_EQ(tinted, 0u) << name << " is not white";
        icons.insert(icon.rgba);
    }
    EXPECT_EQ(icons.size(), 6u);
    const test::Picture coin = expectPicture(art / "ui" / "coin.png", kUiIconSize, kUiIconSize);
    // A solid pixel counts as gold when its red is more than 60 above its blue: 230 against 80
    // counts, while white, with equal channels, does not. Over a quarter of the whole square must
    // be gold.
    size_t gold = 0;
    for (size_t i = 0; i < coin.rgba.size(); i += 4)
        gold += coin.rgba[i + 3] > 200 && coin.rgba[i] > coin.rgba[i + 2] + 60;
    EXPECT_GT(gold, coin.rgba.size() / 4 / 4);

    for (const char* name : {"click", "tick", "close1", "close2", "wheel", "music"}) {
        std::string error;
        const test::Sound sound =
            test::readWav(art / "sounds" / (std::string(name) + ".wav"), error);
        EXPECT_EQ(error, "") << name;
        EXPECT_EQ(sound.rate, 44100) << name;
        EXPECT_EQ(sound.channels, 1) << name;
        // At 44100 samples a second this asks for a little more than 22 milliseconds of sound.
        EXPECT_GT(sound.samples.size(), 1000u) << name;
    }

    // Each sheet's cells lie inside its picture and there are as many as the game indexes.
    const std::pair<const char*, size_t> sheets[] = {{"status", 4}, {"smileys", 16}};
    for (const auto& [name, count] : sheets) {
        std::string error;
        const test::Picture picture =
            test::readPng(art / "sheets" / (std::string(name) + ".png"), error);
        // Stops the test here, because without a decoded picture the cell checks below would have
        // no size to compare with.
        ASSERT_EQ(error, "") << name;
        const json cells = readJson(art / "sheets" / (std::string(name) + ".json"))["cells"];
        ASSERT_EQ(cells.size(), count) << name;
        for (const json& cell : cells) {
            // A cell is a list of left, top, width and height. Its right and bottom edges may
            // touch the picture's border: x 48 with width 16 fits a picture 64 wide.
            const int x = cell[0], y = cell[1], w = cell[2], h = cell[3];
            EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= picture.width &&
                        y + h <= picture.height)
                << name << " " << cell.dump();
        }
    }
}

TEST_F(ArtGeneratorTest, RedrawsOnlyWhenTheContentChanges) {
    json catalogue = readJson(fs::path(CASEROLL_CONTENT_DIR) / "catalogue.json");
    // Keeps the first three skins, which makes the repeated runs short. The catalogue must have at
    // least three entries for this range to be valid.
    catalogue["item"].erase(catalogue["item"].begin() + 3, catalogue["item"].end());
    writeContent("catalogue.json", catalogue);
    const fs::path art = dir_ / "art";

    EXPECT_FALSE(ArtGenerator(dir_ / "content", art, "").run(2).upToDate);
    // A new generator object remembers nothing of the first run, so it can only learn from the
    // disk that the art is current.
    const RunSummary again = ArtGenerator(dir_ / "content", art, "").run(2);
    EXPECT_TRUE(again.ok);
    EXPECT_TRUE(again.upToDate);

    // A lost file is drawn again even though the content is the same.
    fs::remove(art / "sounds" / "tick.wav");
    EXPECT_FALSE(ArtGenerator(dir_ / "content", art, "").run(2).upToDate);
    EXPECT_TRUE(fs::exists(art / "sounds" / "tick.wav"));

    // A badge list appearing is new content: its badges are drawn under their own names.
    writeContent("badges.json", json{{"pins", {{{"id", 12}}}}, {"stripes", {{{"id", 3}}}}});
    const RunSummary withBadges = ArtGenerator(dir_ / "content", art, "").run(2);
    EXPECT_TRUE(withBadges.ok);
    EXPECT_FALSE(withBadges.upToDate);
    expectPicture(art / "badges" / "pin12.png", kBadgeSize, kBadgeSize);
    expectPicture(art / "badges" / "stripe3.png", kBadgeSize, kBadgeSize);
}

TEST_F(ArtGeneratorTest, DamagedContentFailsWithAMessageAndWritesNoStamp) {
    // The list is never closed, so the file exists but cannot be parsed.
    std::ofstream(dir_ / "content" / "catalogue.json") << "{\"item\": [";
    ArtGenerator generator(dir_ / "content", dir_ / "art", "");
    EXPECT_FALSE(generator.run(2).ok);
    // The test has to stop when the count differs, because the next line reads the first problem.
    ASSERT_EQ(generator.problems().size(), 1u);
    EXPECT_NE(generator.problems()[0].find("catalogue.json"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "art" / ".stamp"));
}

}  // namespace
}  // namespace artgen
