#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/Math.h"
#include "platform/widgets/Text.h"

namespace cr {

class Log;
class SpriteCache;
struct RichRun;

// Column (0 left, 1 centre, 2 right) and row (0 top, 1 middle, 2 bottom) of an alignment.
inline int AlignColumn(TextAlign a) {
    return static_cast<int>(a) % 3;
}
inline int AlignRow(TextAlign a) {
    return static_cast<int>(a) / 3;
}

// How a text is to be set: sizes in pixels; `wrapWidth` 0 does not wrap.
struct TextStyle {
    int pixelSize = 20;
    bool bold = false;
    int wrapWidth = 0;
    TextAlign align = TextAlign::Center;  // only the horizontal part matters here
    bool rich = true;
    // The colour of the text (its opacity aside), set into the picture: a tinted copy costs the
    // software renderer several times a plain one. With `tintLater`, text without colour tags
    // is set in white, for the caller to tint (a gradient).
    Color color{1, 1, 1, 1};
    bool tintLater = false;
};

// A text set in a picture, lines aligned inside it.
struct TextPicture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    // True when the picture carries its own colours: draw it untinted but for the text's
    // opacity. Otherwise it is white, to be tinted with the text's colour.
    bool ownColors = false;
};

// Text pictures by content and style, set once and kept while they are used: drawing the same
// label again costs one copy, and a picture not drawn for a few seconds is let go.
class TextCache {
public:
    struct Fonts {
        std::filesystem::path regular;
        std::filesystem::path bold;
    };

    TextCache(SDL_Renderer* renderer, Fonts fonts, SpriteCache& sprites, Log& log);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Null for an empty text or when no font could be opened.
    const TextPicture* Get(std::string_view text, const TextStyle& style);
    TTF_Font* Font(int pixelSize, bool bold);
    // Lets go of pictures that have not been drawn for a while.
    void EndFrame();
    std::size_t size() const { return entries_.size(); }
    long heldPixels() const { return heldPixels_; }
    // Pictures set so far (for checking that nothing is set again every frame).
    long rendered() const { return rendered_; }

private:
    struct Entry {
        TextPicture picture;
        long lastUsed = 0;
        long pixels = 0;
    };
    bool Build(std::string_view text, const TextStyle& style, Entry& entry);
    SDL_Surface* Compose(const std::vector<RichRun>& runs, const TextStyle& style, bool& ownColors);
    void DrawSprite(SDL_Surface* target, const RichRun& run, SDL_Rect box);

    SDL_Renderer* renderer_;
    Fonts fonts_;
    SpriteCache& sprites_;
    Log& log_;
    std::map<std::pair<int, bool>, TTF_Font*> fontsBySize_;
    bool fontFailed_ = false;
    std::unordered_map<std::string, Entry> entries_;
    long frame_ = 0;
    long rendered_ = 0;
    long heldPixels_ = 0;
};

}  // namespace cr
