/*
 * Feeds the badge book loader one bad file after another and expects each to be refused by a
 * std::runtime_error whose message names the path and stays on one line. A good book is then
 * loaded from the same path, which shows that the refusals came from the contents.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "badges/BadgeBook.h"

namespace cr::hub {
namespace {

TEST(BadgeBookTest, AMissingOrBrokenBookIsRefusedWithOneLineNamingIt) {
    const std::string path = testing::TempDir() + "hub_badges.json";
    struct Case {
        const char* label;
        const char* text;  // nullptr: no file
    } cases[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"not JSON", "pins: 1"},
        {"not an object", "[]"},
        {"no lists", "{}"},
        {"no stripes", R"({"pins": []})"},
        {"a list that is not one", R"({"pins": {"id": 1}, "stripes": []})"},
        {"a badge without id", R"({"pins": [{"quantity": 3}], "stripes": []})"},
        {"unknown requirement", R"({"pins": [{"id": 1, "requirement": "Luck"}], "stripes": []})"},
        {"repeated id", R"({"pins": [{"id": 1}, {"id": 1}], "stripes": []})"},
    };
    for (const auto& c : cases) {
        // Clears what the previous case wrote; without this the "missing" case could find a file
        // left by an earlier run.
        std::remove(path.c_str());
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before Load opens the file.
        if (c.text) std::ofstream(path) << c.text;
        try {
            BadgeBook::Load(path);
            ADD_FAILURE() << c.label << ": accepted";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(path), std::string::npos) << c.label << ": " << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << c.label << ": " << message;
        }
    }

    std::ofstream(path) << R"({"pins": [{"id": 2, "requirement": "OpenCases", "quantity": 5}],
                             "stripes": []})";
    BadgeBook book = BadgeBook::Load(path);
    ASSERT_EQ(book.Badges(BadgeKind::Pin).size(), 1u);
    EXPECT_EQ(book.Badges(BadgeKind::Pin)[0].quantity, 5);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace cr::hub
