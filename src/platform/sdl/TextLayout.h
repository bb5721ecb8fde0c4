#pragma once

#include <SDL_ttf.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/RichText.h"

namespace cr {

// A rich text broken into lines for one font: words wrap at the given width (a word wider than
// that breaks between characters), '\n' starts a new line, and spaces at a wrapped line's ends
// are dropped. Widths are in pixels.
class TextLayout {
public:
    struct Piece {
        const RichRun* run = nullptr;  // the text run or sprite it comes from
        std::string text;              // for text pieces
        int x = 0, width = 0;
    };
    struct Line {
        std::vector<Piece> pieces;
        int width = 0;
    };

    // `wrapWidth` 0 wraps only at '\n'; inline sprites are `spriteSize` pixels square.
    TextLayout(const std::vector<RichRun>& runs, TTF_Font* font, int wrapWidth, int spriteSize);

    const std::vector<Line>& lines() const { return lines_; }
    int width() const { return width_; }

private:
    void AddText(const RichRun& run, std::string_view text);
    void AddWord(const RichRun& run, std::string_view word);
    void Append(const RichRun& run, std::string_view text, int width);
    // `soft`: the line was full, rather than ended by '\n'.
    void NewLine(bool soft);
    void Finish();
    int Measure(std::string_view text) const;

    TTF_Font* font_;
    int wrap_;
    int spriteSize_;
    int x_ = 0;
    bool softBreak_ = false;
    std::vector<Line> lines_{1};
    int width_ = 0;
};

}  // namespace cr
