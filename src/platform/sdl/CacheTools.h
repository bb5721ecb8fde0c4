#pragma once

#include <cstring>
#include <string>

namespace cr {

// How long a picture of a cache may go undrawn before it is let go, in frames; how many pixels
// of pictures a cache holds before it lets go of the undrawn ones sooner (32 MB), the sprites'
// cache of those drawn longest ago.
constexpr long kCacheKeepFrames = 300;
constexpr long kCachePixelBudget = 8L << 20;

// Appends the bytes of a plain value to a cache key.
template <class T>
void AppendBytes(std::string& key, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    key.append(bytes, sizeof(T));
}

// Lets go of the pictures (entries with `lastUsed` and `pixels`) not drawn for a while, sweeping
// once a second at 60 frames a second so drawing a frame stays cheap. Once the pictures held pass
// the budget, those the last frame did not draw go at once, so a text or shape that changes
// every frame (a counter, a growing bar) cannot pile up.
template <class Map, class Release>
void ForgetUnused(Map& entries, long frame, long& heldPixels, Release release) {
    const bool over = heldPixels > kCachePixelBudget;
    if (!over && frame % 60 != 0) return;
    const long keep = over ? 1 : kCacheKeepFrames;
    for (auto it = entries.begin(); it != entries.end();) {
        if (frame - it->second.lastUsed > keep) {
            heldPixels -= it->second.pixels;
            release(it->second);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace cr
