#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>

#include "ads/HouseAdMaker.h"

namespace cr::hub {

struct AdSettings {
    bool enabled = true;  // --ads off: every request gets no fill
    std::set<std::string> appKeys;
    int expirySeconds = 600;  // a fill not shown by then is gone
    int fillsPerHour = 3600;  // for the whole service; beyond that there are none left
};

// The rewarded-video service: fills of house ads, and counts of fills, impressions and
// completions per consent state. It keeps nothing about a player but the consent flag of each
// live fill: not even the address a request came from.
class AdService {
public:
    using Clock = std::chrono::steady_clock;

    struct Counts {
        std::int64_t requests = 0, fills = 0, impressions = 0, completions = 0;
    };

    AdService(AdSettings settings, HouseAdMaker maker);

    // The reply body of a fill request: the spot, or no fill with the reason.
    std::string Fill(const std::string& appKey, int adType, bool consent);
    // An impression or a completion of a live fill; false for an unknown fill or event.
    bool Event(const std::string& fillId, const std::string& event);
    // {"consent": {...}, "noConsent": {...}} of the counts.
    std::string Stats() const;

    static bool WellFormedKey(const std::string& key);

private:
    struct LiveFill {
        bool consent = false;
        Clock::time_point expires;
        bool impressed = false, completed = false;
    };

    std::string NoFill(const std::string& reason, bool consent);
    bool TakeFromStock(Clock::time_point now);
    void Forget(Clock::time_point now);
    Counts& CountsFor(bool consent) { return counts_[consent ? 1 : 0]; }

    AdSettings settings_;
    HouseAdMaker maker_;
    mutable std::mutex mutex_;
    std::mt19937 random_;
    std::array<Counts, 2> counts_{};
    std::map<std::string, LiveFill> live_;
    std::deque<Clock::time_point> handedOut_;  // fills of the last hour
};

}  // namespace cr::hub
