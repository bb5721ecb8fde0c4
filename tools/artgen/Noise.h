#pragma once

#include <cstdint>
#include <string_view>

#include "Geometry.h"

namespace artgen {

std::uint64_t hashText(std::string_view text);
std::uint64_t hashMix(std::uint64_t a, std::uint64_t b);

// Small deterministic generator (splitmix64), so the same name always gives the same picture.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    float uniform(float lo = 0, float hi = 1);
    int index(int count);
    bool chance(float p) { return uniform() < p; }

private:
    std::uint64_t state_;
};

// Lattice hash in 0..1.
float cellHash(int x, int y, std::uint32_t seed);
float valueNoise(Vec2 p, std::uint32_t seed);
// Fractal sum of value noise, roughly 0..1.
float fbm(Vec2 p, int octaves, std::uint32_t seed);

struct Voronoi {
    float f1;  // distance to the nearest feature point
    float f2;  // to the second nearest
    std::uint32_t cell;
};
Voronoi voronoi(Vec2 p, std::uint32_t seed);

inline float fract(float v) {
    return v - std::floor(v);
}

}  // namespace artgen
