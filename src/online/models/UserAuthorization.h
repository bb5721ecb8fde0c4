#pragma once

#include "online/models/IUserAuthorization.h"
#include "online/models/Json.h"

namespace cr {

// A login, or the credentials of a request made by a logged-in player.
struct UserAuthorization : IUserAuthorization {
    Json ToJson() const;
    static Parsed<UserAuthorization> FromJson(const Json& json);
};

}  // namespace cr
