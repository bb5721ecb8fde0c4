#pragma once

#include <cstdint>

#include "online/models/Json.h"

namespace cr {

// The ranks of a user; the two VIP ranks last until a Unix time in seconds.
struct Status {
    std::int64_t Vip = 0;
    std::int64_t SuperVip = 0;
    bool Moderation = false;
    bool Administration = false;

    Json ToJson() const;
    static Parsed<Status> FromJson(const Json& json);
};

}  // namespace cr
