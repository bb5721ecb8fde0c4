#pragma once

#include <cstdint>
#include <string>

#include "online/models/IUserStatistick.h"

namespace cr::hub {

// One account as the store keeps it. The password is only ever held as its argon2id hash.
struct AccountRow {
    int id = 0;
    std::string mail;
    std::string nicename;
    std::string passwordHash;
    bool confirmed = false;
    int xp = 0;
    IUserStatistick counters;
    int activePin = 0;
    int activeStripes = 0;
    std::int64_t chatBlocking = 0;
    std::int64_t vip = 0;
    std::int64_t superVip = 0;
    bool moderation = false;
    bool administration = false;
};

// The pending e-mail confirmation of an account. The code itself is never kept: only its keyed
// hash (Secrets::CodeHash); empty means none is pending.
struct ConfirmationState {
    std::string codeHash;
    std::int64_t expires = 0;
    int wrongAttempts = 0;
    std::int64_t lastResend = 0;
};

// What one statistics event adds to an account.
struct ProgressDelta {
    IUserStatistick counters;
    int xp = 0;
};

enum class BadgeKind { Pin, Stripe };

// The ranks an operator grants; VIP and super-VIP last until a time, the others until taken.
enum class Rank { Moderator, Vip, SuperVip, Administrator };

}  // namespace cr::hub
