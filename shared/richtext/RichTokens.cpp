/*
 * Splits rich text into plain runs, colour tags, sprite tags and unknown tags. Tokenize finds each
 * <...> pair and hands its inside to ReadTag, which tries the colour forms and then ParseSprite; a
 * tag that none of them accepts stays a Literal. Bad markup is therefore kept as text, and the
 * token texts, joined in order, give back the input.
 */
#include "richtext/RichTokens.h"

#include <charconv>

namespace cr::richtext {
namespace {

// ASCII letters only, whatever the locale, so bytes of multibyte characters pass unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<Rgba> ParseHex(std::string_view digits) {
    // #RGB and #RGBA repeat each digit; #RRGGBB and #RRGGBBAA take pairs.
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    // With "F80" width is 1 and three channels are read, leaving alpha at 1; with "FF800080" it is
    // 2 and the fourth pair sets alpha.
    const std::size_t width = n <= 4 ? 1 : 2;
    float channel[4] = {1, 1, 1, 1};
    for (std::size_t c = 0; c * width < n; ++c) {
        int value = 0;
        for (std::size_t k = 0; k < width; ++k) {
            int d = HexDigit(digits[c * width + k]);
            if (d < 0) return std::nullopt;
            value = value * 16 + d;
        }
        // Times 17 repeats a hex digit: 8 becomes 136, which is 0x88, and F becomes 255.
        if (width == 1) value *= 17;
        channel[c] = static_cast<float>(value) / 255.f;
    }
    return Rgba{channel[0], channel[1], channel[2], channel[3]};
}

// Only a matching pair is taken off; a lone quote stays and is left to the caller to refuse.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}

// Splits `body` into words at blanks, keeping a quoted stretch ("a b") inside one word.
std::vector<std::string_view> Words(std::string_view body) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < body.size()) {
        while (i < body.size() && body[i] == ' ') ++i;
        std::size_t start = i;
        bool quoted = false;
        // A quote that is not closed makes the rest of the body one word.
        while (i < body.size() && (quoted || body[i] != ' ')) {
            if (body[i] == '"') quoted = !quoted;
            ++i;
        }
        if (i > start) words.push_back(body.substr(start, i - start));
    }
    return words;
}

// Six characters at most keep the value within int. The whole of v must be the number, so "12a"
// fails, as does "-1".
bool ParseIndex(std::string_view v, int& index) {
    v = Unquote(v);
    if (v.empty() || v.size() > 6) return false;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), index);
    return ec == std::errc() && end == v.data() + v.size() && index >= 0;
}

// `sprite index=N`, `sprite="Sheet" index=N` or `sprite=Sheet index=N`.
bool ParseSprite(std::string_view body, Token& token) {
    auto words = Words(body);
    // Blanks around '=' make more words, so "sprite = A index=1" is refused.
    if (words.size() != 2) return false;
    std::string_view head = words[0];
    if (!StartsWithNoCase(head, "sprite")) return false;
    head.remove_prefix(6);
    // A bare sprite leaves head empty and so names no sheet; "sprites index=1" fails as the next
    // character is not '='.
    if (!head.empty()) {
        if (head.front() != '=') return false;
        head = Unquote(head.substr(1));
        if (head.empty() || head.find('"') != std::string_view::npos) return false;
    }
    if (!StartsWithNoCase(words[1], "index=")) return false;
    int index = 0;
    if (!ParseIndex(words[1].substr(6), index)) return false;
    // Written only after the checks above have passed, so on false the token in ReadTag is still a
    // Literal.
    token.kind = Token::Kind::Sprite;
    token.sheet = head;
    token.index = index;
    return true;
}

// Reads the inside of one <...>; a Literal when the subset does not know it.
Token ReadTag(std::string_view body) {
    Token token;
    token.kind = Token::Kind::Literal;
    if (EqualsNoCase(body, "/color")) {
        token.kind = Token::Kind::ColorClose;
    } else if (StartsWithNoCase(body, "color=")) {
        if (auto color = ParseColor(Unquote(body.substr(6)))) {
            token.kind = Token::Kind::ColorOpen;
            token.color = *color;
        }
    } else {
        ParseSprite(body, token);
    }
    return token;
}

}  // namespace

std::optional<Rgba> ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') return ParseHex(value.substr(1));
    static constexpr struct {
        const char* name;
        unsigned rgb;
    } kNames[] = {
        {"black", 0x000000},  {"blue", 0x0000FF}, {"green", 0x00FF00}, {"orange", 0xFF8000},
        {"purple", 0xA020F0}, {"red", 0xFF0000},  {"white", 0xFFFFFF}, {"yellow", 0xFFFF00},
    };
    for (auto& n : kNames) {
        if (!EqualsNoCase(value, n.name)) continue;
        // Orange, 0xFF8000, gives 1, 128/255 (about 0.5) and 0; named colours are opaque.
        return Rgba{static_cast<float>((n.rgb >> 16) & 0xFF) / 255.f,
                    static_cast<float>((n.rgb >> 8) & 0xFF) / 255.f,
                    static_cast<float>(n.rgb & 0xFF) / 255.f, 1};
    }
    return std::nullopt;
}

std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    // Adds the text between two tags, or nothing when they touch.
    auto plain = [&](std::size_t from, std::size_t to) {
        if (to <= from) return;
        Token token;
        token.text = text.substr(from, to - from);
        tokens.push_back(token);
    };
    std::size_t plainFrom = 0, i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        // Looks for either bracket, so a '<' met first leaves the earlier one as text: "1<2
        // <color=red>x" gives "1<2 ", the tag and "x".
        std::size_t close = text.find_first_of("<>", i + 1);
        if (close == std::string_view::npos || text[close] != '>') {
            ++i;  // a '<' that opens no tag is just a character
            continue;
        }
        plain(plainFrom, i);
        Token tag = ReadTag(text.substr(i + 1, close - i - 1));
        // The brackets are kept in the text, so an unknown tag can be shown as it was written.
        tag.text = text.substr(i, close + 1 - i);
        tokens.push_back(tag);
        i = plainFrom = close + 1;
    }
    // The tail after the last tag, or the whole text when it holds none.
    plain(plainFrom, text.size());
    return tokens;
}

}  // namespace cr::richtext
