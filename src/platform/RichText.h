#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace cr {

// One piece of a rich text: a stretch of text in one colour, or an inline sprite.
struct RichRun {
    enum class Kind { Text, Sprite };
    Kind kind = Kind::Text;
    std::string text;            // Text: the characters shown
    std::optional<Color> color;  // Text: the colour of the innermost <color> tag, if any
    std::string sheet;           // Sprite: "" for the default sheet, else the sheet's name
    int index = 0;               // Sprite: cell number in the sheet

    friend bool operator==(const RichRun&, const RichRun&) = default;
};

// The subset of rich text the game writes (richtext/RichTokens.h, shared with the hub, which
// judges chat lines with the same tokens). Colour tags nest. Any other tag, and any tag that
// does not parse, stays in the text as written.
class RichText {
public:
    static std::vector<RichRun> Parse(std::string_view text);
    // The colour of a name the <color> tag accepts ("red", "#FFDF00"); empty when unknown.
    static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace cr
