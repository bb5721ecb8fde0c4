#pragma once

#include <cstring>
#include <string>

namespace cr {

// How long a picture of a cache may go undrawn before it is let go, in frames.
constexpr long kCacheKeepFrames = 300;

// Appends the bytes of a plain value to a cache key.
template <class T>
void AppendBytes(std::string& key, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    key.append(bytes, sizeof(T));
}

// Lets go of the entries (with a `lastUsed` frame) not drawn for a while; sweeps once a second
// at 60 frames a second, so drawing a frame stays cheap.
template <class Map, class Release>
void ForgetUnused(Map& entries, long frame, Release release) {
    if (frame % 60 != 0) return;
    for (auto it = entries.begin(); it != entries.end();) {
        if (frame - it->second.lastUsed > kCacheKeepFrames) {
            release(it->second);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace cr
