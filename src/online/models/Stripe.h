#pragma once

#include "online/models/Json.h"
#include "online/models/Requirements.h"

namespace cr {

// One stripe badge of a user: whether it is unlocked and what unlocks it.
struct Stripe {
    int IdStripe = 0;
    bool OpenStripe = false;
    cr::Requirements Requirements = cr::Requirements::DefaultNull;
    int QuantityRequirements = 0;

    Json ToJson() const;
    static Parsed<Stripe> FromJson(const Json& json);
};

}  // namespace cr
