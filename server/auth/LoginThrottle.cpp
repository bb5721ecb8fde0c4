/*
 * Counts failures per key in a local table guarded by mutex_, and in the shared counts too once
 * Share has set them. Allowed gives the verdict, Failed adds to the count, and Succeeded forgets
 * the key in both places. The shared calls are made before the mutex is taken, so a slow one does
 * not hold up threads at the table.
 */
#include "auth/LoginThrottle.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace cr::hub {
LoginThrottle::LoginThrottle(int maxFailures, std::int64_t windowSeconds)
    : maxFailures_(maxFailures), window_(windowSeconds) {}

void LoginThrottle::Share(SharedCounts* shared, const std::string& name, const std::string& key) {
    shared_ = shared;
    sharedName_ = name;
    sharedKey_ = key;
}

std::string LoginThrottle::SharedKey(const std::string& key) const {
    return SharedCountKey("login:" + sharedName_, sharedKey_, key);
}

bool LoginThrottle::Allowed(const std::string& key, std::int64_t now) {
    if (shared_)
        if (auto count = shared_->Count(SharedKey(key))) return *count < maxFailures_;
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return true;
    // The window runs from the first failure and later ones do not extend it: started at 1000 with
    // a length of 900, it ends at 1900.
    if (now - it->second.windowStart >= window_) {
        entries_.erase(it);
        return true;
    }
    return it->second.failures < maxFailures_;
}

void LoginThrottle::Failed(const std::string& key, std::int64_t now) {
    if (shared_) shared_->Add(SharedKey(key), window_);
    std::lock_guard lock(mutex_);
    // Pruning comes before the insertion, which keeps the table within kMaxKeys and the reference
    // taken next valid.
    if (entries_.size() >= kMaxKeys) Prune(now);
    auto& entry = entries_[key];
    // Zero failures marks an entry that operator[] has just made.
    if (entry.failures == 0 || now - entry.windowStart >= window_) entry = Entry{0, now};
    ++entry.failures;
}

void LoginThrottle::Succeeded(const std::string& key) {
    if (shared_) shared_->Clear(SharedKey(key));
    std::lock_guard lock(mutex_);
    entries_.erase(key);
}

// The caller holds mutex_.
void LoginThrottle::Prune(std::int64_t now) {
    std::erase_if(entries_,
                  [&](const auto& item) { return now - item.second.windowStart >= window_; });
    if (entries_.size() < kMaxKeys) return;
    // Still full of live keys: forget the quarter that counts least (fewest failures, then the
    // oldest window), so that a flood of new keys never lifts the lock of a key under attack.
    using Item = decltype(entries_)::iterator;
    std::vector<Item> items;
    items.reserve(entries_.size());
    for (auto it = entries_.begin(); it != entries_.end(); ++it) items.push_back(it);
    const auto forget = items.begin() + static_cast<std::ptrdiff_t>(items.size() / 4);
    // This only partitions, without a full sort: of 100000 keys the 25000 that count least land
    // before `forget`. Erasing from an unordered_map leaves the other iterators valid.
    std::nth_element(items.begin(), forget, items.end(), [](Item a, Item b) {
        return std::pair(a->second.failures, a->second.windowStart) <
               std::pair(b->second.failures, b->second.windowStart);
    });
    for (auto it = items.begin(); it != forget; ++it) entries_.erase(*it);
}

}  // namespace cr::hub
