#include "platform/RichText.h"

#include <charconv>

namespace cr {
namespace {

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

std::optional<Color> ParseHex(std::string_view digits) {
    // #RGB and #RGBA repeat each digit; #RRGGBB and #RRGGBBAA take pairs.
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    const std::size_t width = n <= 4 ? 1 : 2;
    float channel[4] = {1, 1, 1, 1};
    for (std::size_t c = 0; c * width < n; ++c) {
        int value = 0;
        for (std::size_t k = 0; k < width; ++k) {
            int d = HexDigit(digits[c * width + k]);
            if (d < 0) return std::nullopt;
            value = value * 16 + d;
        }
        if (width == 1) value *= 17;
        channel[c] = static_cast<float>(value) / 255.f;
    }
    return Color{channel[0], channel[1], channel[2], channel[3]};
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}

// Splits `body` into words at spaces, keeping a quoted stretch ("a b") inside one word.
std::vector<std::string_view> Words(std::string_view body) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < body.size()) {
        while (i < body.size() && body[i] == ' ') ++i;
        std::size_t start = i;
        bool quoted = false;
        while (i < body.size() && (quoted || body[i] != ' ')) {
            if (body[i] == '"') quoted = !quoted;
            ++i;
        }
        if (i > start) words.push_back(body.substr(start, i - start));
    }
    return words;
}

bool ParseIndex(std::string_view v, int& index) {
    v = Unquote(v);
    if (v.empty() || v.size() > 6) return false;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), index);
    return ec == std::errc() && end == v.data() + v.size() && index >= 0;
}

// `sprite index=N`, `sprite="Sheet" index=N` or `sprite=Sheet index=N`.
bool ParseSprite(std::string_view body, RichRun& run) {
    auto words = Words(body);
    if (words.size() != 2) return false;
    std::string_view head = words[0];
    if (!StartsWithNoCase(head, "sprite")) return false;
    head.remove_prefix(6);
    if (!head.empty()) {
        if (head.front() != '=') return false;
        head = Unquote(head.substr(1));
        if (head.empty() || head.find('"') != std::string_view::npos) return false;
    }
    if (!StartsWithNoCase(words[1], "index=")) return false;
    int index = 0;
    if (!ParseIndex(words[1].substr(6), index)) return false;
    run.kind = RichRun::Kind::Sprite;
    run.sheet = std::string(head);
    run.index = index;
    return true;
}

class Builder {
  public:
    void Text(std::string_view s) {
        if (s.empty()) return;
        std::optional<Color> color;
        if (!colors_.empty()) color = colors_.back();
        if (!runs_.empty() && runs_.back().kind == RichRun::Kind::Text &&
            runs_.back().color == color) {
            runs_.back().text += s;
            return;
        }
        RichRun run;
        run.text = std::string(s);
        run.color = color;
        runs_.push_back(std::move(run));
    }
    // Applies a tag the subset knows; false leaves it to be shown as text.
    bool Tag(std::string_view body) {
        if (EqualsNoCase(body, "/color")) {
            if (!colors_.empty()) colors_.pop_back();
            return true;
        }
        if (StartsWithNoCase(body, "color=")) {
            auto color = RichText::ParseColor(Unquote(body.substr(6)));
            if (!color) return false;
            colors_.push_back(*color);
            return true;
        }
        RichRun sprite;
        if (!ParseSprite(body, sprite)) return false;
        runs_.push_back(std::move(sprite));
        return true;
    }
    std::vector<RichRun> Take() { return std::move(runs_); }

  private:
    std::vector<RichRun> runs_;
    std::vector<Color> colors_;
};

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') return ParseHex(value.substr(1));
    static constexpr struct {
        const char* name;
        unsigned rgb;
    } kNames[] = {
        {"black", 0x000000},  {"blue", 0x0000FF}, {"green", 0x00FF00}, {"orange", 0xFF8000},
        {"purple", 0xA020F0}, {"red", 0xFF0000},  {"white", 0xFFFFFF}, {"yellow", 0xFFFF00},
    };
    for (auto& n : kNames)
        if (EqualsNoCase(value, n.name)) return Color::Hex(n.rgb);
    return std::nullopt;
}

std::vector<RichRun> RichText::Parse(std::string_view text) {
    Builder out;
    std::size_t plainFrom = 0, i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        std::size_t close = text.find_first_of("<>", i + 1);
        if (close == std::string_view::npos || text[close] != '>') {
            ++i;  // a '<' that opens no tag is just a character
            continue;
        }
        std::string_view body = text.substr(i + 1, close - i - 1);
        out.Text(text.substr(plainFrom, i - plainFrom));
        plainFrom = i;
        if (out.Tag(body)) plainFrom = close + 1;
        i = close + 1;
    }
    out.Text(text.substr(plainFrom));
    return out.Take();
}

}  // namespace cr
