#pragma once

#include <map>
#include <mutex>
#include <string>

#include "net/TokenBucket.h"

namespace cr::hub {

// A rate of requests per remote address, so one address cannot use up what all share. Safe
// from any thread; the table is forgotten when a flood of addresses grows it large.
class AddressRate {
public:
    AddressRate(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}

    bool Allow(const std::string& address) {
        std::lock_guard lock(mutex_);
        if (buckets_.size() > kMaxAddresses) buckets_.clear();
        auto it = buckets_.try_emplace(address, perSecond_, burst_).first;
        return it->second.Take(TokenBucket::Clock::now());
    }

private:
    static constexpr std::size_t kMaxAddresses = 10000;

    const double perSecond_;
    const double burst_;
    std::mutex mutex_;
    std::map<std::string, TokenBucket> buckets_;
};

}  // namespace cr::hub
