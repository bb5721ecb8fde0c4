#include "hub/ChatRules.h"

#include <charconv>
#include <string_view>

namespace cr::hub {
namespace {

// The exact form the game's smiley buttons append.
bool IsSmiley(std::string_view body) {
    constexpr std::string_view kHead = "sprite index=";
    if (body.substr(0, kHead.size()) != kHead) return false;
    std::string_view digits = body.substr(kHead.size());
    int index = -1;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    return ec == std::errc() && end == digits.data() + digits.size() && digits.size() <= 2 &&
           index >= 0 && index < ChatRules::kSmileys;
}

// Every tag a rich text knows starts with a letter or '/' right after the '<'; "<3 и 2>" and
// "a < b > c" stay text.
bool LooksLikeTag(std::string_view body) {
    if (body.empty()) return false;
    const char c = body.front();
    return c == '/' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

ChatRules::Verdict ChatRules::Check(const std::string& text) {
    std::size_t characters = 0, visible = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return Verdict::Markup;
        if (c == '<') {
            // The game's rich text reads '<' up to the next '>' as a tag unless another '<'
            // comes first; a '<' that opens nothing ("<3") is a plain character.
            std::size_t close = text.find_first_of("<>", i + 1);
            const auto body = close != std::string::npos && text[close] == '>'
                                  ? std::string_view(text).substr(i + 1, close - i - 1)
                                  : std::string_view();
            if (LooksLikeTag(body)) {
                if (!IsSmiley(body)) return Verdict::Markup;
                ++characters;
                visible += kMinCharacters;  // a smiley alone is a message
                i = close + 1;
                continue;
            }
        }
        if (!IsContinuationByte(c)) {
            ++characters;
            if (c != ' ') ++visible;
        }
        ++i;
    }
    if (visible < kMinCharacters) return Verdict::TooShort;
    if (characters > kMaxCharacters) return Verdict::TooLong;
    return Verdict::Accepted;
}

}  // namespace cr::hub
