#include "platform/Random.h"

#include <cmath>

namespace cr {

bool Random::TakeScripted(double& value) {
    if (scripted_.empty()) return false;
    value = scripted_.front();
    scripted_.pop_front();
    return true;
}

int Random::Range(int a, int b) {
    if (double v; TakeScripted(v)) return static_cast<int>(std::lround(v));
    if (a > b) std::swap(a, b);
    return std::uniform_int_distribution<int>(a, b)(engine_);
}

float Random::Range(float a, float b) {
    if (double v; TakeScripted(v)) return static_cast<float>(v);
    if (a > b) std::swap(a, b);
    // 24 bits of the draw over the closed interval, so both ends are reachable.
    auto bits = static_cast<float>(engine_() >> 40);
    return a + (b - a) * (bits / static_cast<float>((1u << 24) - 1));
}

}  // namespace cr
