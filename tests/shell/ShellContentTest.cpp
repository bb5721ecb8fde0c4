/*
 * Checks the loaders for tips and background presets against the shipped files, a small valid file
 * and a table of damaged ones. Both loaders fill a list passed by reference and return an empty
 * string on success, or else a message, so the tests compare the result with "" or search it for a
 * phrase.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/ShellContent.h"

namespace cr {
namespace {

// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// the path is returned. Writing the same name again replaces the earlier text.
std::string Write(const std::string& name, const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / ("caseroll-shell-" + name);
    std::ofstream(path) << text;
    return path.string();
}

TEST(ShellContentTest, TheShippedTipsAndPresetsLoadInBothLanguages) {
    std::vector<Tips> tips;
    ASSERT_EQ(LoadTips(CASEROLL_CONTENT_DIR "/tips.json", tips), "");
    ASSERT_FALSE(tips.empty());
    for (auto& tip : tips) EXPECT_FALSE(tip.tipsText.empty() || tip.tipsTextEN.empty());
    std::vector<BackgroundPreset> presets;
    ASSERT_EQ(LoadBackgrounds(CASEROLL_CONTENT_DIR "/backgrounds.json", presets), "");
    // The u suffix keeps the comparison with the unsigned size free of mixed signs.
    ASSERT_GE(presets.size(), 2u);
}

TEST(ShellContentTest, APresetReadsItsColoursAndAngle) {
    std::vector<BackgroundPreset> presets;
    auto path = Write(
        "one.json",
        R"({"presets": [{"name": "Sea", "top": "#FF0000", "bottom": "#0000FF", "angle": 90}]})");
    ASSERT_EQ(LoadBackgrounds(path, presets), "");
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].name, "Sea");
    EXPECT_EQ(presets[0].top, Color::Hex(0xFF0000));
    EXPECT_EQ(presets[0].bottom, Color::Hex(0x0000FF));
    EXPECT_FLOAT_EQ(presets[0].angle, 90);
}

TEST(ShellContentTest, DamagedFilesAreNamedWithWhatIsWrong) {
    struct Case {
        const char* text;
        // Chooses the loader: true for tips, false for backgrounds.
        bool tips;
        const char* message;
    } cases[] = {
        {"{", true, "is not valid JSON"},
        {R"({"tips": []})", true, "at least one entry"},
        {R"({"tips": [{"ru": "а"}]})", true, "\"ru\" and \"en\""},
        {R"({"tips": [3]})", true, "not an object"},
        {R"([1])", false, "no \"presets\" list"},
        {R"({"presets": [{"name": "X", "top": "red-ish", "bottom": "#000000"}]})", false,
         "preset X: a colour"},
        {R"({"presets": [{"name": "X", "top": "#000000", "bottom": "#000000", "angle": "up"}]})",
         false, "\"angle\" is not a number"},
    };
    for (auto& c : cases) {
        // Every row reuses one file name, so each must be loaded before the next is written.
        auto path = Write("bad.json", c.text);
        std::vector<Tips> tips;
        std::vector<BackgroundPreset> presets;
        auto error = c.tips ? LoadTips(path, tips) : LoadBackgrounds(path, presets);
        // The message has to name the file as well as the fault, so both are searched for
        // separately.
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " → " << error;
    }
    std::vector<Tips> tips;
    EXPECT_NE(LoadTips("/no/such/tips.json", tips).find("cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace cr
