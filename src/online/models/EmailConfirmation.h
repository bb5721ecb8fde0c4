#pragma once

#include "online/models/IUserAuthorization.h"
#include "online/models/Json.h"

namespace cr {

// The confirmation code the player typed, with the player's credentials.
struct EmailConfirmation : IUserAuthorization {
    int Kod = 0;

    Json ToJson() const;
    static Parsed<EmailConfirmation> FromJson(const Json& json);
};

}  // namespace cr
