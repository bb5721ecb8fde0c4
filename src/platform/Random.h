#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace cr {

// Every random draw of the game goes through here, so a run can be repeated from its seed and
// a test can script the next values.
class Random {
public:
    explicit Random(std::uint64_t seed = std::random_device{}()) : engine_(seed) {}

    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    // The next draws return these values, in order, before the generator is used again.
    void Script(std::vector<double> values) {
        scripted_.insert(scripted_.end(), values.begin(), values.end());
    }
    bool HasScripted() const { return !scripted_.empty(); }

    // A uniformly random integer from a to b, both included.
    int Range(int a, int b);
    // A uniformly random float from a to b; either end may come out.
    float Range(float a, float b);
    // A uniformly random float from 0 to 1.
    float Value() { return Range(0.f, 1.f); }

private:
    bool TakeScripted(double& value);
    std::mt19937_64 engine_;
    std::deque<double> scripted_;
};

}  // namespace cr
