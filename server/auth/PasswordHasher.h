#pragma once

#include <memory>
#include <semaphore>
#include <string>

namespace cr::hub {

// argon2id password hashes. Each hash takes tens of megabytes for a moment, so only a few
// run at once; callers beyond that wait their turn.
class PasswordHasher {
public:
    enum class Cost {
        Interactive,  // libsodium's interactive limits: the default
        Moderate,     // slower and stronger
        Minimal,      // the least libsodium allows: load tests only
    };

    PasswordHasher(Cost cost, int concurrent);

    // Empty when the hash could not be made (out of memory).
    std::string Hash(const std::string& password);
    bool Verify(const std::string& hash, const std::string& password);

    static bool ParseCost(const std::string& name, Cost& cost);

private:
    unsigned long long opsLimit_;
    std::size_t memLimit_;
    std::counting_semaphore<64> slots_;
};

}  // namespace cr::hub
