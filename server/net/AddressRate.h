#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

#include "net/TokenBucket.h"

namespace cr::hub {

// A rate of requests per remote address, so one address cannot use up what all share. Safe
// from any thread. The table holds at most maxAddresses: an address whose bucket has filled
// up again is forgotten, since a new bucket is the same; when a flood of addresses fills the
// table, the address that would fill up soonest goes first, so a limited address keeps its
// limit however many others arrive.
class AddressRate {
public:
    static constexpr std::size_t kMaxAddresses = 100000;

    AddressRate(double perSecond, double burst, std::size_t maxAddresses = kMaxAddresses)
        : perSecond_(perSecond), burst_(burst), maxAddresses_(maxAddresses) {}

    bool Allow(const std::string& address) {
        if (perSecond_ <= 0) return true;
        const auto now = TokenBucket::Clock::now();
        std::lock_guard lock(mutex_);
        while (!byFullAt_.empty() && byFullAt_.begin()->first <= now) Forget(byFullAt_.begin());
        auto it = buckets_.find(address);
        if (it == buckets_.end()) {
            if (!byFullAt_.empty() && buckets_.size() >= maxAddresses_) Forget(byFullAt_.begin());
            it = buckets_.try_emplace(address, Entry{TokenBucket(perSecond_, burst_), {}}).first;
        } else {
            byFullAt_.erase(it->second.place);
        }
        const bool allowed = it->second.bucket.Take(now);
        it->second.place = byFullAt_.emplace(it->second.bucket.FullAt(), address);
        return allowed;
    }

    std::size_t Tracked() {
        std::lock_guard lock(mutex_);
        return buckets_.size();
    }

private:
    using Order = std::multimap<TokenBucket::Clock::time_point, std::string>;
    struct Entry {
        TokenBucket bucket;
        Order::iterator place;  // in byFullAt_
    };

    void Forget(Order::iterator place) {
        buckets_.erase(place->second);
        byFullAt_.erase(place);
    }

    const double perSecond_;
    const double burst_;
    const std::size_t maxAddresses_;
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> buckets_;
    Order byFullAt_;  // every address by when its bucket is full again
};

}  // namespace cr::hub
