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
        // A time read just before the bucket was made counts as no time at all.
        std::chrono::duration<double> elapsed = std::max(now, last_) - last_;
        last_ = std::max(now, last_);
        tokens_ = std::min(burst_, tokens_ + elapsed.count() * rate_);
        if (tokens_ < 1) return false;
        tokens_ -= 1;
        return true;
    }

    // When the bucket is full again if nothing more is taken: from then on it is no different
    // from a new one. Only for a rate above 0.
    Clock::time_point FullAt() const {
        return last_ + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>((burst_ - tokens_) / rate_));
    }

private:
    double rate_;
    double burst_;
    double tokens_;
    Clock::time_point last_ = Clock::now();
};

}  // namespace cr::hub
