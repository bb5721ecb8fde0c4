/*
 * Makes and checks password hashes with libsodium, each call holding one of a fixed number of
 * slots while it works. The constructor sets the slots and the cost of new hashes. A hash string
 * carries its own salt and limits, so Verify needs no cost and still accepts hashes made under
 * another one.
 */
#include "auth/PasswordHasher.h"

#include <algorithm>

#include <sodium.h>

namespace cr::hub {
namespace {

// Holds one hashing slot for the length of a scope.
class Slot {
public:
    explicit Slot(std::counting_semaphore<64>& slots) : slots_(slots) { slots_.acquire(); }
    ~Slot() { slots_.release(); }
    // A copy would release the same slot twice.
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

private:
    std::counting_semaphore<64>& slots_;
};

}  // namespace

// The semaphore cannot count above 64, and with 0 slots every caller would wait forever.
PasswordHasher::PasswordHasher(Cost cost, int concurrent) : slots_(std::clamp(concurrent, 1, 64)) {
    switch (cost) {
        case Cost::Interactive:
            opsLimit_ = crypto_pwhash_OPSLIMIT_INTERACTIVE;
            memLimit_ = crypto_pwhash_MEMLIMIT_INTERACTIVE;
            break;
        case Cost::Moderate:
            opsLimit_ = crypto_pwhash_OPSLIMIT_MODERATE;
            memLimit_ = crypto_pwhash_MEMLIMIT_MODERATE;
            break;
        case Cost::Minimal:
            opsLimit_ = crypto_pwhash_OPSLIMIT_MIN;
            memLimit_ = crypto_pwhash_MEMLIMIT_MIN;
            break;
    }
}

std::string PasswordHasher::Hash(const std::string& password) {
    Slot slot(slots_);
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), opsLimit_, memLimit_) != 0) {
        return {};
    }
    return hash;
}

bool PasswordHasher::Verify(const std::string& hash, const std::string& password) {
    // Refused without waiting for a slot. The empty text is also what Hash returns on failure, so
    // it never matches a password.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    Slot slot(slots_);
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

// An unknown name leaves `cost` as it was.
bool PasswordHasher::ParseCost(const std::string& name, Cost& cost) {
    if (name == "interactive") {
        cost = Cost::Interactive;
    } else if (name == "moderate") {
        cost = Cost::Moderate;
    } else if (name == "minimal") {
        cost = Cost::Minimal;
    } else {
        return false;
    }
    return true;
}

}  // namespace cr::hub
