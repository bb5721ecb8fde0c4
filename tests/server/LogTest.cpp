#include <gtest/gtest.h>

#include "log/Log.h"

namespace cr::hub {
namespace {

TEST(LogTest, ControlCharactersAreWrittenAsEscapes) {
    struct Case {
        std::string raw;
        std::string logged;
    } cases[] = {
        {"json", "json"},
        {"Привет, мир", "Привет, мир"},  // Cyrillic is text
        {"a\nb", "a\\x0ab"},
        {"a\r\n2026-01-01T00:00:00Z error x", "a\\x0d\\x0a2026-01-01T00:00:00Z error x"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {std::string("nul\0cut", 7), "nul\\x00cut"},
        {"del\x7f", "del\\x7f"},
        {"next line\xC2\x85", "next line\\xc2\\x85"},  // U+0085
        {"csi\xC2\x9B"
         "2J",
         "csi\\xc2\\x9b2J"},                                 // U+009B
        {"\xC2\xA0nbsp \xC2\xA9", "\xC2\xA0nbsp \xC2\xA9"},  // past the C1 range
        {"a\\x0ab", "a\\\\x0ab"},  // a written escape stays told apart from a real one
        {"cut\xC2", "cut\xC2"},
    };
    for (const auto& c : cases) EXPECT_EQ(Log::Escape(c.raw), c.logged) << c.raw;
}

}  // namespace
}  // namespace cr::hub
