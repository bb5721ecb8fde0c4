#pragma once

#include <algorithm>
#include <chrono>

namespace cr::hub {

// Allows a steady rate of events with short bursts; a rate of 0 allows everything.
class TokenBucket {
public:
    using Clock = std::chrono::steady_clock;

    TokenBucket(double perSecond, double burst) : rate_(perSecond), burst_(burst), tokens_(burst) {}

    bool Take(Clock::time_point now) {
        if (rate_ <= 0) return true;
        std::chrono::duration<double> elapsed = now - last_;
        last_ = now;
        tokens_ = std::min(burst_, tokens_ + elapsed.count() * rate_);
        if (tokens_ < 1) return false;
        tokens_ -= 1;
        return true;
    }

private:
    double rate_;
    double burst_;
    double tokens_;
    Clock::time_point last_ = Clock::now();
};

}  // namespace cr::hub
