#pragma once

#include "online/models/IUserAuthorization.h"
#include "online/models/Json.h"

namespace cr {

// A moderator's request to ban a user from the chat, with the moderator's credentials.
struct BanChat : IUserAuthorization {
    int UserBanId = 0;
    int SecondsBan = 0;

    Json ToJson() const;
    static Parsed<BanChat> FromJson(const Json& json);
};

}  // namespace cr
