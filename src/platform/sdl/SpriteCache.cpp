#include "platform/sdl/SpriteCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/sdl/ArtPath.h"

namespace cr {
namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool ReadRect(const nlohmann::json& j, SDL_Rect& r) {
    if (!j.is_array() || j.size() != 4 ||
        !std::all_of(j.begin(), j.end(), [](auto& v) { return v.is_number_integer(); }))
        return false;
    r = {j[0].get<int>(), j[1].get<int>(), j[2].get<int>(), j[3].get<int>()};
    return true;
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::filesystem::path artDir, Log& log,
                         long pixelBudget)
    : renderer_(renderer), artDir_(std::move(artDir)), log_(log), pixelBudget_(pixelBudget) {}

SpriteCache::~SpriteCache() {
    for (auto& [name, d] : decoding_) SDL_FreeSurface(d.get().surface);
    for (auto& [name, s] : sprites_)
        if (s.texture) SDL_DestroyTexture(s.texture);
    for (auto& [name, s] : sheets_)
        if (s.pixels) SDL_FreeSurface(s.pixels);
}

std::filesystem::path SpriteCache::PathOf(const std::string& name) const {
    return ArtPath(artDir_, name, ".png");
}

SpriteCache::Decoded SpriteCache::Decode(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return {nullptr, IMG_GetError()};  // SDL keeps its errors per thread
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!converted) return {nullptr, SDL_GetError()};
    return {converted, {}};
}

SDL_Surface* SpriteCache::LoadSurface(const std::string& name) {
    auto path = PathOf(name);
    if (path.empty()) {
        log_.Warning("sprite \"" + name + "\" is not a picture of the art folder");
        return nullptr;
    }
    Decoded decoded;
    if (auto it = decoding_.find(name); it != decoding_.end()) {
        decoded = it->second.get();
        decoding_.erase(it);
    } else {
        ++decodedWhileDrawing_;
        decoded = Decode(path);
    }
    if (!decoded.surface) {
        // An art folder not generated yet would otherwise log a line per picture.
        std::string line = "sprite \"" + name + "\" could not be loaded: " + decoded.error;
        if (reportedMissing_) {
            log_.Debug(line);
        } else {
            reportedMissing_ = true;
            log_.Warning(line + " (missing pictures are drawn as plain placeholders)");
        }
    }
    return decoded.surface;
}

void SpriteCache::Add(const std::string& name, SDL_Surface* surface) {
    Sprite sprite;
    sprite.lastUsed = frame_;
    if (surface) {
        sprite.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        sprite.width = surface->w;
        sprite.height = surface->h;
        SDL_FreeSurface(surface);
        if (sprite.texture) {
            SDL_SetTextureBlendMode(sprite.texture, SDL_BLENDMODE_BLEND);
            heldPixels_ += static_cast<long>(sprite.width) * sprite.height;
        }
    }
    sprites_.emplace(name, sprite);
}

const SpriteCache::Sprite* SpriteCache::Get(const std::string& name) {
    auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        Add(name, LoadSurface(name));
        it = sprites_.find(name);
    }
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
}

void SpriteCache::EndFrame() {
    // A scan per picture let go: a few hundred entries at most, and only past the budget.
    fullOfDrawn_ = false;
    while (heldPixels_ > pixelBudget_) {
        auto oldest = sprites_.end();
        for (auto it = sprites_.begin(); it != sprites_.end(); ++it)
            if (it->second.texture && it->second.lastUsed < frame_ &&
                (oldest == sprites_.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        if (oldest == sprites_.end()) {  // all of them are on screen
            fullOfDrawn_ = true;
            break;
        }
        heldPixels_ -= static_cast<long>(oldest->second.width) * oldest->second.height;
        SDL_DestroyTexture(oldest->second.texture);
        sprites_.erase(oldest);
    }
    ++frame_;
}

void SpriteCache::TakeDecoded() {
    for (auto it = decoding_.begin(); it != decoding_.end();) {
        if (it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        const std::string name = (it++)->first;
        Add(name, LoadSurface(name));
    }
}

bool SpriteCache::Prefetch(const std::string& name) {
    TakeDecoded();
    if (Known(name)) return true;
    if (decoding_.size() >= kDecodingAtOnce || fullOfDrawn_) return false;
    StartDecoding(name);
    return true;
}

void SpriteCache::DecodeSoon(const std::string& name) {
    if (!Known(name)) StartDecoding(name);
}

void SpriteCache::StartDecoding(const std::string& name) {
    auto path = PathOf(name);
    // Get tells why, if it is ever drawn. (SDL keeps an error it sets on a thread of its own
    // making for good, so a missing file is not handed to one.)
    std::error_code ignored;
    if (path.empty() || !std::filesystem::is_regular_file(path, ignored)) return;
    decoding_.emplace(name, std::async(std::launch::async, Decode, std::move(path)));
}

const SpriteCache::Sheet* SpriteCache::GetSheet(const std::string& sheetName) {
    // Only the game's own sheets: a chat message naming any other gets the placeholder, and
    // never makes the game look for files.
    std::string name;
    if (sheetName.empty())
        name = "sheets/smileys";
    else if (Lower(sheetName) == "status")
        name = "sheets/status";
    else
        return nullptr;
    auto it = sheets_.find(name);
    if (it == sheets_.end()) {
        Sheet sheet;
        sheet.pixels = LoadSurface(name);
        if (sheet.pixels) {
            sheet.cells = ReadCells(PathOf(name).replace_extension(".json"), sheet.pixels->w,
                                    sheet.pixels->h, log_);
            SDL_SetSurfaceBlendMode(sheet.pixels, SDL_BLENDMODE_NONE);
        }
        it = sheets_.emplace(name, sheet).first;
    }
    return it->second.pixels ? &it->second : nullptr;
}

// The cells of a sheet, from its JSON beside the picture: {"cells": [[x, y, w, h], ...]} in
// pixels from the top-left corner, or {"cellWidth": W, "cellHeight": H} for a grid read row by
// row. Without a usable file the sheet is a row of square cells as high as the picture.
std::vector<SDL_Rect> SpriteCache::ReadCells(const std::filesystem::path& json, int width,
                                             int height, Log& log) {
    std::vector<SDL_Rect> cells;
    std::ifstream in(json);
    if (in) try {
            auto j = nlohmann::json::parse(in, nullptr, false);
            if (j.is_discarded() || !j.is_object()) {
                log.Warning("sprite sheet " + json.string() +
                            " is not a JSON object; using square cells");
            } else if (auto found = j.find("cells"); found != j.end() && found->is_array()) {
                for (auto& c : *found) {
                    // A bad cell keeps its place, so the indices after it still mean what they say.
                    SDL_Rect r{};
                    if (!ReadRect(c, r) || r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 ||
                        r.x > width - r.w || r.y > height - r.h) {
                        log.Warning("sprite sheet " + json.string() + ": cell " +
                                    std::to_string(cells.size()) +
                                    " is not a rectangle inside the picture");
                        r = {};
                    }
                    cells.push_back(r);
                }
            } else if (int cw = j.value("cellWidth", 0), ch = j.value("cellHeight", cw);
                       cw > 0 && ch > 0) {
                for (int y = 0; y + ch <= height; y += ch)
                    for (int x = 0; x + cw <= width; x += cw) cells.push_back({x, y, cw, ch});
            }
        } catch (const nlohmann::json::exception& e) {
            log.Warning("sprite sheet " + json.string() + ": " + e.what() + "; using square cells");
            cells.clear();
        }
    if (cells.empty() && height > 0)
        for (int x = 0; x + height <= width; x += height) cells.push_back({x, 0, height, height});
    return cells;
}

}  // namespace cr
