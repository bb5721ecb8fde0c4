/*
 * Checks how RichText::Parse splits a marked-up string into coloured text runs and sprite runs.
 * One parameterised test compares the parsed list with an expected one, and three tables feed it:
 * chat decorations, accepted spellings of the tags, and input that must come out as literal text.
 * A refused opening colour tag stays in the text, while its closing tag still vanishes, so
 * "<color=pink>x</color>" gives "<color=pink>x".
 */
#include "platform/RichText.h"

#include <gtest/gtest.h>

namespace cr {
namespace {

// Sets no kind, so a text run relies on RichRun's default kind; nullopt stands for text outside a
// colour tag.
RichRun T(std::string text, std::optional<Color> color = std::nullopt) {
    RichRun r;
    r.text = std::move(text);
    r.color = color;
    return r;
}

RichRun S(std::string sheet, int index) {
    RichRun r;
    r.kind = RichRun::Kind::Sprite;
    r.sheet = std::move(sheet);
    r.index = index;
    return r;
}

// Must equal a colour parsed with full alpha, as the #55FF55FF row needs for kModerator.
const Color kRed = Color::Hex(0xFF0000);
const Color kModerator = Color::Hex(0x55FF55);
const Color kVip = Color::Hex(0xFFDF00);
const Color kSuperVip = Color::Hex(0x0027FF);

// The runs are compared as a whole, so a row also fixes where text merges: "a</color>b" must give
// one run "ab", not two.
struct Case {
    const char* input;
    std::vector<RichRun> runs;
};

class RichTextCases : public ::testing::TestWithParam<Case> {};

// Streams the input because a generated case name carries just an index.
TEST_P(RichTextCases, ParsesIntoRuns) {
    EXPECT_EQ(RichText::Parse(GetParam().input), GetParam().runs) << GetParam().input;
}

// The nickname decorations the chat writes, then the smileys a message may carry.
INSTANTIATE_TEST_SUITE_P(
    ChatDecorations, RichTextCases,
    ::testing::Values(
        Case{"<color=\"red\">Admin</color> <sprite=\"Status\" index=2> <sprite=\"Status\" index=3>",
             {T("Admin", kRed), T(" "), S("Status", 2), T(" "), S("Status", 3)}},
        Case{"<color=#55FF55FF>Mod</color> <sprite=\"Status\" index=0>",
             {T("Mod", kModerator), T(" "), S("Status", 0)}},
        Case{"<color=#FFDF00>Vip</color> <sprite=\"Status\" index=1>",
             {T("Vip", kVip), T(" "), S("Status", 1)}},
        Case{"<color=#0027FF>Super</color>", {T("Super", kSuperVip)}},
        Case{"hi<sprite index=7><sprite index=0>", {T("hi"), S("", 7), S("", 0)}},
        Case{"Привет <color=green>мир</color>!",
             {T("Привет "), T("мир", Color::Hex(0x00FF00)), T("!")}}));

// Tags and colour names match in either letter case, #F00 doubles each digit to FF0000, and a
// fourth byte is alpha: 0x80 is 128, hence 128 / 255. Colours nest, so closing blue brings red
// back for c. An unclosed colour lasts to the end of the text.
INSTANTIATE_TEST_SUITE_P(
    TagForms, RichTextCases,
    ::testing::Values(Case{"<COLOR=Yellow>a</Color>", {T("a", Color::Hex(0xFFFF00))}},
                      Case{"<color=#F00>a", {T("a", kRed)}},
                      Case{"<color=#FF000080>a", {T("a", Color::Hex(0xFF0000, 128 / 255.f))}},
                      Case{"<color=red>a<color=blue>b</color>c</color>d",
                           {T("a", kRed), T("b", Color::Hex(0x0000FF)), T("c", kRed), T("d")}},
                      Case{"a</color>b", {T("ab")}},
                      Case{"<sprite=Status index=\"12\">", {S("Status", 12)}}));

// Anything outside the subset, or a known tag that does not parse, is shown as written.
INSTANTIATE_TEST_SUITE_P(
    StaysText, RichTextCases,
    ::testing::Values(
        Case{"<b>bold</b>", {T("<b>bold</b>")}}, Case{"<size=200>big", {T("<size=200>big")}},
        Case{"<color=pink>x</color>", {T("<color=pink>x")}},
        Case{"<color=#GG0000>x", {T("<color=#GG0000>x")}},
        Case{"<color=#12345>x", {T("<color=#12345>x")}}, Case{"<color=>x", {T("<color=>x")}},
        Case{"<sprite index=-1>", {T("<sprite index=-1>")}},
        Case{"<sprite index=x>", {T("<sprite index=x>")}},
        Case{"<sprite index=3 name=a>", {T("<sprite index=3 name=a>")}},
        Case{"<sprite=\"\" index=3>", {T("<sprite=\"\" index=3>")}},
        Case{"<sprite>", {T("<sprite>")}}, Case{"2 < 3 <color=red>x", {T("2 < 3 "), T("x", kRed)}},
        Case{"<<color=red>x", {T("<"), T("x", kRed)}}, Case{"a <color=red", {T("a <color=red")}},
        Case{"<color=red><b>x</b></color>", {T("<b>x</b>", kRed)}}, Case{"", {}}));

}  // namespace
}  // namespace cr
