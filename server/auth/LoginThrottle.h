#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "auth/SharedCounts.h"

namespace cr::hub {

// Counts failed logins per key (an account, a remote address) in a fixed window; a key with
// too many failures is refused until its window ends. Safe from any thread; the table is
// pruned as it grows, so a flood of keys cannot grow it without bound, and the keys with the
// fewest failures go first, so such a flood cannot lift a lock either.
class LoginThrottle {
public:
    static constexpr std::size_t kMaxKeys = 100000;

    LoginThrottle(int maxFailures, std::int64_t windowSeconds);

    // With shared counts the failures count across the cluster's nodes: this table counts them
    // too and decides whenever the shared counts cannot be had. Keys leave the node only as a
    // keyed hash under `name` (a remote address is personal data). Before the first use.
    void Share(SharedCounts* shared, const std::string& name, const std::string& key);

    bool Allowed(const std::string& key, std::int64_t now);
    void Failed(const std::string& key, std::int64_t now);
    void Succeeded(const std::string& key);

private:
    struct Entry {
        int failures = 0;
        std::int64_t windowStart = 0;
    };

    void Prune(std::int64_t now);
    std::string SharedKey(const std::string& key) const;

    const int maxFailures_;
    const std::int64_t window_;
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
    SharedCounts* shared_ = nullptr;
    std::string sharedName_;
    std::string sharedKey_;
};

}  // namespace cr::hub
