#pragma once

#include <span>
#include <string>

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
    // The bytes CompactText(ToJson()) gives, appended to out without a value tree; a raw value
    // stands in for its key's own (a sender that keeps parts of records already written).
    void AppendJson(std::string& out, std::span<const RawValue> raw = {}) const;
    static Parsed<User> FromJson(const Json& json);
};

}  // namespace cr
