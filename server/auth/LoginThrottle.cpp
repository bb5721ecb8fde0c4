#include "auth/LoginThrottle.h"

namespace cr::hub {
namespace {

constexpr std::size_t kPruneAbove = 100000;

}  // namespace

LoginThrottle::LoginThrottle(int maxFailures, std::int64_t windowSeconds)
    : maxFailures_(maxFailures), window_(windowSeconds) {}

bool LoginThrottle::Allowed(const std::string& key, std::int64_t now) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return true;
    if (now - it->second.windowStart >= window_) {
        entries_.erase(it);
        return true;
    }
    return it->second.failures < maxFailures_;
}

void LoginThrottle::Failed(const std::string& key, std::int64_t now) {
    std::lock_guard lock(mutex_);
    if (entries_.size() >= kPruneAbove) Prune(now);
    auto& entry = entries_[key];
    if (entry.failures == 0 || now - entry.windowStart >= window_) entry = Entry{0, now};
    ++entry.failures;
}

void LoginThrottle::Succeeded(const std::string& key) {
    std::lock_guard lock(mutex_);
    entries_.erase(key);
}

void LoginThrottle::Prune(std::int64_t now) {
    std::erase_if(entries_,
                  [&](const auto& item) { return now - item.second.windowStart >= window_; });
    // Still full of live keys: forget them all rather than grow; the window starts again.
    if (entries_.size() >= kPruneAbove) entries_.clear();
}

}  // namespace cr::hub
