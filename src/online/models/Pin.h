#pragma once

#include "online/models/Json.h"
#include "online/models/Requirements.h"

namespace cr {

// One pin badge of a user: whether it is unlocked and what unlocks it.
struct Pin {
    int IdPin = 0;
    bool OpenPin = false;
    cr::Requirements Requirements = cr::Requirements::DefaultNull;
    int QuantityRequirements = 0;

    Json ToJson() const;
    static Parsed<Pin> FromJson(const Json& json);
};

}  // namespace cr
