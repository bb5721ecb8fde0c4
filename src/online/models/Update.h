#pragma once

#include "online/models/EnumUpdate.h"
#include "online/models/Json.h"

namespace cr {

// One statistics event reported by the game; one update is one event.
struct Update {
    int IdUser = 0;
    EnumUpdate InfoUpdate = EnumUpdate::Case;
    int ActivePin = 0;
    int ActiveStripe = 0;

    Json ToJson() const;
    static Parsed<Update> FromJson(const Json& json);
};

}  // namespace cr
