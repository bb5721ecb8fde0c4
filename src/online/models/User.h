#pragma once

#include "online/models/IUserAuthorization.h"
#include "online/models/IUserInfo.h"
#include "online/models/IUserStatistick.h"
#include "online/models/Json.h"

namespace cr {

// The account with its public profile and statistics, as the hub sends it.
struct User : IUserAuthorization, IUserInfo, IUserStatistick {
    // E-mail confirmation state: only 1 means confirmed.
    int Kod = 0;

    bool Confirmed() const { return Kod == 1; }

    Json ToJson() const;
    static Parsed<User> FromJson(const Json& json);
};

}  // namespace cr
