#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace cr::hub {

// Counts failed logins per key (an account, a remote address) in a fixed window; a key with
// too many failures is refused until its window ends. Safe from any thread; the table is
// pruned as it grows, so a flood of keys cannot grow it without bound, and the keys with the
// fewest failures go first, so such a flood cannot lift a lock either.
class LoginThrottle {
public:
    static constexpr std::size_t kMaxKeys = 100000;

    LoginThrottle(int maxFailures, std::int64_t windowSeconds);

    bool Allowed(const std::string& key, std::int64_t now);
    void Failed(const std::string& key, std::int64_t now);
    void Succeeded(const std::string& key);

private:
    struct Entry {
        int failures = 0;
        std::int64_t windowStart = 0;
    };

    void Prune(std::int64_t now);

    const int maxFailures_;
    const std::int64_t window_;
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace cr::hub
