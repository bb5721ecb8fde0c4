/*
 * Breaks runs into lines within the constructor. AddText splits a run into words and spaces,
 * AddWord decides where to wrap, and Append adds to the last line while x_ tracks how full it is.
 * Finish then trims the lines and sets the final positions and widths. Pieces point into the
 * caller's runs, so those must outlive the layout.
 */
#include "platform/sdl/TextLayout.h"

#include <algorithm>

#include "platform/Utf8.h"

namespace cr {

TextLayout::TextLayout(const std::vector<RichRun>& runs, TTF_Font* font, int wrapWidth,
                       int spriteSize)
    : font_(font), wrap_(wrapWidth), spriteSize_(spriteSize) {
    for (const RichRun& run : runs) {
        if (run.kind == RichRun::Kind::Sprite) {
            // A sprite wider than the wrap width still goes on a line, since an empty line is
            // never broken again.
            if (wrap_ > 0 && x_ > 0 && x_ + spriteSize_ > wrap_) NewLine(true);
            Append(run, {}, spriteSize_);
        } else {
            AddText(run, run.text);
        }
    }
    Finish();
}

int TextLayout::Measure(std::string_view text) const {
    int w = 0, h = 0;
    if (!text.empty()) TTF_SizeUTF8(font_, std::string(text).c_str(), &w, &h);
    return w;
}

// "ab  cd" gives "ab", two spaces and "cd". Each run is split by itself, so a line may also break
// where two runs meet without a space.
void TextLayout::AddText(const RichRun& run, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n') {
            NewLine(false);
            ++i;
            continue;
        }
        const bool space = text[i] == ' ';
        std::size_t end = i;
        while (end < text.size() && text[end] != '\n' && (text[end] == ' ') == space) ++end;
        std::string_view token = text.substr(i, end - i);
        if (space)
            Append(run, token, Measure(token));
        else
            AddWord(run, token);
        i = end;
    }
}

// A word that does not fit first moves to a fresh line, so cutting starts at x_ = 0. With a width
// of 100 and characters 10 wide, 25 characters become 10, 10 and 5.
void TextLayout::AddWord(const RichRun& run, std::string_view word) {
    int w = Measure(word);
    if (wrap_ > 0 && x_ > 0 && x_ + w > wrap_) NewLine(true);
    // A word wider than the line is cut where the line is full, at least one character a line.
    while (wrap_ > 0 && w > wrap_ - x_) {
        int extent = 0, count = 0;
        TTF_MeasureUTF8(font_, std::string(word).c_str(), wrap_ - x_, &extent, &count);
        // At least one character is taken even if none fits; otherwise the loop would never end.
        std::string_view head = Utf8Prefix(word, static_cast<std::size_t>(std::max(count, 1)));
        if (head.size() >= word.size()) break;
        Append(run, head, Measure(head));
        NewLine(true);
        word.remove_prefix(head.size());
        w = Measure(word);
    }
    Append(run, word, w);
}

void TextLayout::Append(const RichRun& run, std::string_view text, int width) {
    Line& line = lines_.back();
    const bool isSprite = run.kind == RichRun::Kind::Sprite;
    // Spaces that open a wrapped line are dropped.
    if (!isSprite && softBreak_ && line.pieces.empty() &&
        text.find_first_not_of(' ') == std::string_view::npos)
        return;
    // Joining tokens of the same run lets Finish measure them as one string. x_ sums the separate
    // token widths and serves only to decide on wrapping.
    if (!isSprite && !line.pieces.empty() && line.pieces.back().run == &run) {
        line.pieces.back().text += text;
    } else {
        line.pieces.push_back({&run, std::string(text), 0, 0});
    }
    x_ += width;
}

void TextLayout::NewLine(bool soft) {
    lines_.emplace_back();
    x_ = 0;
    softBreak_ = soft;
}

// Measures each piece as one string (kerning across words included) and drops the spaces that
// end a line, so alignment sees the line's real width.
void TextLayout::Finish() {
    for (Line& line : lines_) {
        while (!line.pieces.empty()) {
            Piece& last = line.pieces.back();
            if (last.run->kind == RichRun::Kind::Sprite) break;
            auto keep = last.text.find_last_not_of(' ');
            if (keep != std::string::npos) {
                last.text.erase(keep + 1);
                break;
            }
            // A piece of nothing but spaces goes entirely, and the one before it is trimmed next.
            // A line emptied this way stays, with width 0, and keeps its height in the text.
            line.pieces.pop_back();
        }
        int x = 0;
        for (Piece& p : line.pieces) {
            p.x = x;
            p.width = p.run->kind == RichRun::Kind::Sprite ? spriteSize_ : Measure(p.text);
            x += p.width;
        }
        line.width = x;
        width_ = std::max(width_, x);
    }
}

}  // namespace cr
