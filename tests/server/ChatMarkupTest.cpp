// Chat lines through both sides: what the hub lets in must draw, in the game, no colour and no
// sprite but a smiley of the default sheet.
#include <gtest/gtest.h>

#include "hub/ChatRules.h"
#include "platform/RichText.h"

namespace cr::hub {
namespace {

bool GameDrawsOnlyPlainTextAndSmileys(const std::string& line) {
    for (const RichRun& run : RichText::Parse(line)) {
        if (run.kind == RichRun::Kind::Text && run.color) return false;
        if (run.kind == RichRun::Kind::Sprite &&
            (!run.sheet.empty() || run.index >= ChatRules::kSmileys))
            return false;
    }
    return true;
}

TEST(ChatMarkupTest, TheHubRefusesEveryTagTheGameReadsButTheSmileys) {
    struct Case {
        const char* line;
        bool accepted;
    } cases[] = {
        // rank marks, however they are spelled
        {"я <sprite=\"Status\" index=2>", false},
        {"я < sprite=\"Status\" index=2>", false},
        {"я <   sprite=\"Status\"   index=2   >", false},
        {"я <SPRITE=\"STATUS\" INDEX=2>", false},
        {"я <sprite=Status index=2>", false},
        {"я <sprite=\"Status\" index=\"2\">", false},
        {"я <sprite=\"Status\" index=0002>", false},
        // colours
        {"< color=red>Admin", true},  // the game shows it as written
        {"<Color=\"Red\">Admin</color>", false},
        {"ok </color>", false},
        {"ok < /color>", true},  // the game shows it as written
        // smileys: only the default sheet's cells
        {"<sprite index=15>", true},
        {"<sprite index=\"3\"> ok", true},
        {"< sprite  index=3 >", true},
        {"<sprite index=16>", false},
        {"<sprite index=99999>", false},
        // nesting, unclosed tags, entities and look-alikes of '<' stay text
        {"<sprite=\"Status\" <sprite index=1> index=2>", true},
        {"<<sprite=\"Status\" index=2", true},
        {"я <sprite=\"Status\" index=2", true},
        {"&lt;sprite=\"Status\" index=2&gt;", true},
        {"\xEF\xBC\x9Csprite=\"Status\" index=2\xEF\xBC\x9E", true},  // fullwidth < >
        {"\xE2\x80\xB9sprite=\"Status\" index=2\xE2\x80\xBA", true},  // single guillemets
        {"\xE2\x9F\xA8sprite=\"Status\" index=2\xE2\x9F\xA9", true},  // mathematical angles
        // tag-shaped text the game would show as written is still refused
        {"<b>жирно</b>", false},
        {"<sprite=\"\" index=2>", false},
        {"a < b > c", true},
        {"<3 и 2>1", true},
    };
    for (const auto& c : cases) {
        const bool accepted = ChatRules::Check(c.line) == ChatRules::Verdict::Accepted;
        EXPECT_EQ(accepted, c.accepted) << c.line;
        if (accepted) {
            EXPECT_TRUE(GameDrawsOnlyPlainTextAndSmileys(c.line)) << c.line;
        }
    }
}

}  // namespace
}  // namespace cr::hub
