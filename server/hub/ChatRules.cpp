#include "hub/ChatRules.h"

#include <string_view>

#include "richtext/RichTokens.h"

namespace cr::hub {
namespace {

using richtext::Token;

// The form the game's smiley buttons write, with a cell the default sheet has.
bool IsSmiley(const Token& token) {
    return token.kind == Token::Kind::Sprite && token.sheet.empty() &&
           token.index < ChatRules::kSmileys;
}

// A <...> the game shows as written is still refused when it reads like a tag ("<b>"): the
// sender meant markup. "<3 и 2>" and "a < b > c" stay text.
bool LooksLikeTag(std::string_view literal) {
    if (literal.size() < 2) return false;
    const char c = literal[1];
    return c == '/' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

ChatRules::Verdict ChatRules::Check(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return Verdict::Markup;
    // Judged with the tokens the game draws with, so what passes here draws no colour or mark.
    std::size_t characters = 0, visible = 0;
    for (const Token& token : richtext::Tokenize(text)) {
        if (token.IsTag()) {
            if (!IsSmiley(token)) return Verdict::Markup;
            ++characters;
            visible += kMinCharacters;  // a smiley alone is a message
            continue;
        }
        if (token.kind == Token::Kind::Literal && LooksLikeTag(token.text)) return Verdict::Markup;
        for (char c : token.text) {
            if (IsContinuationByte(c)) continue;
            ++characters;
            if (c != ' ') ++visible;
        }
    }
    if (visible < kMinCharacters) return Verdict::TooShort;
    if (characters > kMaxCharacters) return Verdict::TooLong;
    return Verdict::Accepted;
}

}  // namespace cr::hub
