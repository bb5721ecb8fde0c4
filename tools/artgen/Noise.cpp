/*
 * Turns text, numbers and coordinates into repeatable pseudo-random values. Rng advances a state
 * of its own, while the other functions keep none and depend on their arguments alone. The lattice
 * functions build on one another: latticeBits feeds cellHash, which feeds valueNoise and the
 * feature points of voronoi, and fbm sums several layers of valueNoise.
 */
#include "Noise.h"

namespace artgen {

std::uint64_t hashText(std::string_view text) {
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : text) {
        // Without the cast, bytes above 127 would sign-extend where char is signed, and the hash
        // would vary by platform.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

std::uint64_t hashMix(std::uint64_t a, std::uint64_t b) {
    std::uint64_t z = a ^ (b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t Rng::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Rng::uniform(float lo, float hi) {
    // Keeps the top 24 bits, which a float holds exactly, so t peaks at 16777215/16777216 and
    // stays below 1.
    const float t = static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24);
    return lo + (hi - lo) * t;
}

int Rng::index(int count) {
    // A count of zero or less returns 0 without advancing the sequence.
    return count <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(count));
}

static std::uint32_t latticeBits(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^
                      static_cast<std::uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

float cellHash(int x, int y, std::uint32_t seed) {
    return static_cast<float>(latticeBits(x, y, seed) & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float valueNoise(Vec2 p, std::uint32_t seed) {
    // A plain cast would round -0.5 to cell 0; floor gives cell -1 with offset 0.5, so the noise
    // stays continuous across zero.
    const float fx = std::floor(p.x);
    const float fy = std::floor(p.y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    float tx = p.x - fx;
    float ty = p.y - fy;
    // Eases the offset so the slope is flat at cell borders and the grid shows less: 0.25 becomes
    // 0.15625.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = cellHash(ix, iy, seed);
    const float b = cellHash(ix + 1, iy, seed);
    const float c = cellHash(ix, iy + 1, seed);
    const float d = cellHash(ix + 1, iy + 1, seed);
    return lerp(lerp(a, b, tx), lerp(c, d, tx), ty);
}

float fbm(Vec2 p, int octaves, std::uint32_t seed) {
    float sum = 0;
    float amp = 0.5f;
    float norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(p, seed + static_cast<std::uint32_t>(i) * 7919u);
        norm += amp;
        // Nearly doubles the frequency and turns the plane by about 9 degrees, so the layers'
        // grids do not line up.
        p = Vec2{p.x * 1.97f + 0.31f * p.y, p.y * 1.97f - 0.31f * p.x};
        amp *= 0.5f;
    }
    // Divides by the weights used, such as 0.875 for three octaves; octaves must be at least 1.
    return sum / norm;
}

Voronoi voronoi(Vec2 p, std::uint32_t seed) {
    const int ix = static_cast<int>(std::floor(p.x));
    const int iy = static_cast<int>(std::floor(p.y));
    Voronoi v{1e9f, 1e9f, 0};
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int cx = ix + dx;
            const int cy = iy + dy;
            const Vec2 feature{static_cast<float>(cx) + cellHash(cx, cy, seed),
                               static_cast<float>(cy) + cellHash(cx, cy, seed ^ 0xA511E9B3u)};
            const float d = length(p - feature);
            if (d < v.f1) {
                // The former nearest point becomes the second nearest before it is replaced.
                v.f2 = v.f1;
                v.f1 = d;
                v.cell = latticeBits(cx, cy, seed ^ 0x1234567u);
            } else if (d < v.f2) {
                v.f2 = d;
            }
        }
    }
    return v;
}

}  // namespace artgen
