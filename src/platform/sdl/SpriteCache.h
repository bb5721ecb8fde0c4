#pragma once

#include <SDL.h>

#include <filesystem>
#include <future>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/CacheTools.h"

namespace cr {

class Log;

// Pictures of the art folder, loaded when first drawn: sprite "skins/x" is <art>/skins/x.png. A
// picture that is missing or damaged reads as absent, so the caller draws a stand-in; the first
// one is logged as a warning, the rest only in the debug log. Once the pictures held pass the
// budget, those drawn longest ago are let go (and loaded again should they be drawn again), but
// never one drawn in the current frame: a long list scrolled through keeps no more than the
// budget and what is on screen.
class SpriteCache {
public:
    struct Sprite {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        long lastUsed = 0;  // the frame that last drew it, or that decoded it ahead
    };
    // A sprite sheet for inline text sprites, kept as pixels to copy into text pictures.
    struct Sheet {
        SDL_Surface* pixels = nullptr;
        std::vector<SDL_Rect> cells;
    };

    SpriteCache(SDL_Renderer* renderer, std::filesystem::path artDir, Log& log,
                long pixelBudget = kCachePixelBudget);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // Null when the sprite cannot be shown.
    const Sprite* Get(const std::string& name);
    // Starts decoding the sprite's picture on another thread, so that Get finds it ready;
    // false when enough are being decoded already, or when what the last frame drew fills the
    // budget alone (a picture decoded ahead would only be let go again). Decoded pictures
    // nobody asked for yet are kept as sprites here.
    bool Prefetch(const std::string& name);
    // Starts decoding the picture of a sprite about to be drawn on another thread, beside any
    // others being decoded, so that a frame showing many new pictures decodes them side by side.
    void DecodeSoon(const std::string& name);
    // Whether the sprite has been looked for (found or not) or is being decoded.
    bool Known(const std::string& name) const {
        return sprites_.count(name) > 0 || decoding_.count(name) > 0;
    }
    // The sheet of <sprite="Name" index=N> tags: "" is the smiley sheet, "Status" is
    // sheets/status. Null when missing.
    const Sheet* GetSheet(const std::string& sheetName);
    // Ends a frame: lets go of the pictures drawn longest ago while those held pass the budget.
    void EndFrame();
    // The pixels of the pictures held.
    long heldPixels() const { return heldPixels_; }
    // Pictures the drawing thread had to decode itself, none being decoded for it yet.
    long decodedWhileDrawing() const { return decodedWhileDrawing_; }

private:
    // A picture read from its file, or why it could not be; safe on any thread.
    struct Decoded {
        SDL_Surface* surface = nullptr;
        std::string error;
    };
    static Decoded Decode(const std::filesystem::path& file);
    static constexpr std::size_t kDecodingAtOnce = 2;

    // The file a sprite name stands for; empty for a name that leaves the art folder.
    std::filesystem::path PathOf(const std::string& name) const;
    SDL_Surface* LoadSurface(const std::string& name);
    void StartDecoding(const std::string& name);
    void Add(const std::string& name, SDL_Surface* surface);
    void TakeDecoded();
    static std::vector<SDL_Rect> ReadCells(const std::filesystem::path& json, int width, int height,
                                           Log& log);

    SDL_Renderer* renderer_;
    std::filesystem::path artDir_;
    Log& log_;
    std::unordered_map<std::string, Sprite> sprites_;
    std::unordered_map<std::string, Sheet> sheets_;
    std::unordered_map<std::string, std::future<Decoded>> decoding_;
    bool reportedMissing_ = false;
    long pixelBudget_;
    long heldPixels_ = 0;
    long frame_ = 0;
    long decodedWhileDrawing_ = 0;
    bool fullOfDrawn_ = false;  // the last frame's pictures alone passed the budget
};

}  // namespace cr
