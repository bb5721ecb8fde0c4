/*
 * Sets texts into textures and keeps them by content and style. Get looks the text up under a key;
 * on a miss Build parses it into runs, Compose paints the laid-out lines on a surface, and Build
 * uploads that as a texture. EndFrame advances the frame counter that Get stamps on entries, then
 * lets unused ones go. The cache owns the textures and fonts, so it must be destroyed before the
 * renderer and SDL_ttf are shut down.
 */
#include "platform/sdl/TextCache.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/RichText.h"
#include "platform/sdl/CacheTools.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextLayout.h"

namespace cr {
namespace {

// Limits both sides of a picture: pieces past the width are clipped, and lines that no longer fit
// the height are left out.
constexpr int kMaxPictureSide = 8192;

// The half added before the cast rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128. The
// clamp comes first, so values outside 0..1 cannot wrap around.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, Fonts fonts, SpriteCache& sprites, Log& log)
    : renderer_(renderer), fonts_(std::move(fonts)), sprites_(sprites), log_(log) {}

TextCache::~TextCache() {
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.picture.texture);
    for (auto& [key, font] : fontsBySize_)
        if (font) TTF_CloseFont(font);
}

// A font that fails to open stays in the map as null, so each size and weight is tried once. Only
// the first failure is logged.
TTF_Font* TextCache::Font(int pixelSize, bool bold) {
    auto [it, inserted] = fontsBySize_.try_emplace({pixelSize, bold}, nullptr);
    if (inserted) {
        const auto& path = bold ? fonts_.bold : fonts_.regular;
        it->second = TTF_OpenFont(path.string().c_str(), pixelSize);
        if (!it->second && !fontFailed_) {
            fontFailed_ = true;
            log_.Error("font " + path.string() + " could not be opened: " + TTF_GetError());
        }
    }
    return it->second;
}

// The returned pointer stays good while other texts are added, since an unordered_map does not
// move its elements, but not past the removal of its own entry. Don't keep it across EndFrame.
const TextPicture* TextCache::Get(std::string_view text, const TextStyle& style) {
    if (text.empty() || style.pixelSize <= 0) return nullptr;
    std::string key;
    // The 16 is room for what follows the text: the zero byte, two 4-byte ints, four chars and
    // three colour bytes.
    key.reserve(text.size() + 16);
    key.append(text);
    key.push_back('\0');
    AppendBytes(key, style.pixelSize);
    AppendBytes(key, style.wrapWidth);
    AppendBytes(key, static_cast<char>(style.bold));
    // The row of the alignment does not change the picture, so styles that differ only in it share
    // one entry.
    AppendBytes(key, static_cast<char>(AlignColumn(style.align)));
    AppendBytes(key, static_cast<char>(style.rich));
    AppendBytes(key, static_cast<char>(style.tintLater));
    // Colours count at the precision they are painted with. Opacity stays out of the key, so a
    // fading text keeps one picture.
    for (float v : {style.color.r, style.color.g, style.color.b}) AppendBytes(key, Byte(v));

    // The entry goes in first so that Build can fill it in place; a failed one is taken out again,
    // and the next Get tries afresh.
    auto [it, inserted] = entries_.try_emplace(std::move(key));
    Entry& e = it->second;
    if (inserted) {
        if (!Build(text, style, e)) {
            if (e.picture.texture) SDL_DestroyTexture(e.picture.texture);
            heldPixels_ -= e.pixels;
            entries_.erase(it);
            return nullptr;
        }
    }
    e.lastUsed = frame_;
    return &e.picture;
}

bool TextCache::Build(std::string_view text, const TextStyle& style, Entry& entry) {
    std::vector<RichRun> runs;
    if (style.rich) {
        runs = RichText::Parse(text);
    } else {
        // Plain text becomes a single run, so any tags in it are shown as written.
        runs.emplace_back();
        runs.back().text = std::string(text);
    }
    bool ownColors = false;
    SDL_Surface* surface = Compose(runs, style, ownColors);
    if (!surface) return false;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) {
        log_.Warning(std::string("text picture could not be made: ") + SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (entry.picture.texture) SDL_DestroyTexture(entry.picture.texture);
    entry.picture = {texture, w, h, ownColors};
    // Only the difference from the entry's former size is added: a new 200x30 picture adds 6000,
    // and setting it again at the same size adds nothing.
    heldPixels_ += static_cast<long>(w) * h - entry.pixels;
    entry.pixels = static_cast<long>(w) * h;
    ++rendered_;
    return true;
}

SDL_Surface* TextCache::Compose(const std::vector<RichRun>& runs, const TextStyle& style,
                                bool& ownColors) {
    TTF_Font* font = Font(style.pixelSize, style.bold);
    if (!font) return nullptr;
    // A later tint would also recolour sprites and coloured runs, so a single one of these makes
    // the whole picture carry its own colours.
    ownColors = !style.tintLater || std::any_of(runs.begin(), runs.end(), [](const RichRun& r) {
        return r.kind == RichRun::Kind::Sprite || r.color.has_value();
    });
    const int ascent = TTF_FontAscent(font);
    const int lineSkip = TTF_FontLineSkip(font), fontHeight = TTF_FontHeight(font);
    TextLayout layout(runs, font, style.wrapWidth, ascent);
    const auto& lines = layout.lines();
    const int width = std::clamp(layout.width(), 1, kMaxPictureSide);
    // A layout has at least one line, so size() - 1 cannot wrap below zero. Three lines with a
    // skip of 24 and a font height of 22 need 2 * 24 + 22 = 70 pixels.
    const int height =
        std::clamp(static_cast<int>(lines.size() - 1) * lineSkip + fontHeight, 1, kMaxPictureSide);
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target) return nullptr;
    SDL_FillRect(target, nullptr, 0);

    // Alpha is 1 because the caller applies the text's opacity when drawing; setting it here too
    // would count it twice.
    const Color base = ownColors ? Color{style.color.r, style.color.g, style.color.b, 1} : Color{};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int y = static_cast<int>(i) * lineSkip;
        if (y + fontHeight > height) break;
        const auto& line = lines[i];
        const int column = AlignColumn(style.align);
        // In a picture 200 wide, a line of 150 starts at 0, 25 or 50.
        const int offset = column == 0   ? 0
                           : column == 1 ? (width - line.width) / 2
                                         : width - line.width;
        for (const auto& piece : line.pieces) {
            if (piece.run->kind == RichRun::Kind::Sprite) {
                DrawSprite(target, *piece.run, {offset + piece.x, y, ascent, ascent});
                continue;
            }
            if (piece.text.find_first_not_of(' ') == std::string::npos) continue;
            Color c = piece.run->color.value_or(base);
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(
                font, piece.text.c_str(), {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
            if (!glyphs) continue;
            // Copies colour and alpha as they are. Blending onto the transparent target would
            // already scale the colour by the alpha, and drawing the picture would scale it again,
            // leaving dark edges round the glyphs.
            SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
            SDL_Rect at{offset + piece.x, y, glyphs->w, glyphs->h};
            SDL_BlitSurface(glyphs, nullptr, target, &at);
            SDL_FreeSurface(glyphs);
        }
    }
    return target;
}

// A cell of the sheet fitted into `box`; a grey square when the sheet or the cell is missing.
void TextCache::DrawSprite(SDL_Surface* target, const RichRun& run, SDL_Rect box) {
    const SpriteCache::Sheet* sheet = sprites_.GetSheet(run.sheet);
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    const SDL_Rect* found =
        sheet && run.index >= 0 && static_cast<std::size_t>(run.index) < sheet->cells.size()
            ? &sheet->cells[static_cast<std::size_t>(run.index)]
            : nullptr;
    if (found && found->w > 0) {
        SDL_Rect cell = *found;
        // The smaller ratio keeps the cell's proportions: 64x32 in a 20x20 box gives 0.3125, so
        // 20x10, placed 5 pixels down.
        float fit = std::min(static_cast<float>(box.w) / static_cast<float>(cell.w),
                             static_cast<float>(box.h) / static_cast<float>(cell.h));
        SDL_Rect dst{0, 0, std::max(1, static_cast<int>(static_cast<float>(cell.w) * fit)),
                     std::max(1, static_cast<int>(static_cast<float>(cell.h) * fit))};
        dst.x = box.x + (box.w - dst.w) / 2;
        dst.y = box.y + (box.h - dst.h) / 2;
        SDL_Rect clipped = dst;
        SDL_Rect whole{0, 0, target->w, target->h};
        // The stretch does not clip, so a sprite reaching past the picture gets the grey mark
        // instead, which SDL_FillRect does clip.
        if (SDL_IntersectRect(&dst, &whole, &clipped) && SDL_RectEquals(&clipped, &dst)) {
            SDL_SoftStretchLinear(sheet->pixels, &cell, target, &dst);
            return;
        }
    }
    int inset = box.w / 6;
    SDL_Rect mark{box.x + inset, box.y + inset, box.w - 2 * inset, box.h - 2 * inset};
    SDL_FillRect(target, &mark, SDL_MapRGBA(target->format, 0xA7, 0xAE, 0xC2, 0xFF));
}

void TextCache::EndFrame() {
    // The counter moves on before the call, so pictures drawn in the frame just ended are one
    // frame old here.
    ForgetUnused(entries_, ++frame_, heldPixels_,
                 [](Entry& e) { SDL_DestroyTexture(e.picture.texture); });
}

}  // namespace cr
