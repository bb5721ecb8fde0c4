#pragma once

#include "online/models/IUserRegistration.h"
#include "online/models/Json.h"

namespace cr {

// A new account as typed into the registration form.
struct UserRegistration : IUserRegistration {
    Json ToJson() const;
    static Parsed<UserRegistration> FromJson(const Json& json);
};

}  // namespace cr
