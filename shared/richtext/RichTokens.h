#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace cr::richtext {

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Rgba, Rgba) = default;
};

// One piece of a rich text, viewing the text it came from.
struct Token {
    enum class Kind {
        Text,        // characters shown as they are
        Literal,     // a <...> the subset does not read: shown as written
        ColorOpen,   // <color=...>
        ColorClose,  // </color>
        Sprite,      // <sprite index=N> or <sprite="Sheet" index=N>
    };
    Kind kind = Kind::Text;
    std::string_view text;   // as written, tags included
    Rgba color;              // ColorOpen
    std::string_view sheet;  // Sprite: empty for the default sheet
    int index = 0;           // Sprite

    bool IsTag() const { return kind != Kind::Text && kind != Kind::Literal; }
};

// The subset of rich text the game writes: <color=NAME>, <color="NAME">, <color=#RGB[A]>,
// <color=#RRGGBB[AA]>, </color>, <sprite index=N> and <sprite="Sheet" index=N>, tag names
// in any case, words apart by blanks. Anything else between '<' and '>' is a Literal. The
// game draws with these tokens and the hub judges chat lines with them, so the two cannot
// disagree on what is markup.
std::vector<Token> Tokenize(std::string_view text);

// The colour of a name the <color> tag accepts ("red", "#FFDF00"); empty when unknown.
std::optional<Rgba> ParseColor(std::string_view value);

}  // namespace cr::richtext
