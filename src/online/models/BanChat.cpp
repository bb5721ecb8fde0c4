/*
 * Converts the ban request to and from JSON through one key table, built on first use and shared
 * by both directions.
 */
#include "online/models/BanChat.h"

#include "online/models/UserFields.h"

namespace cr {
namespace {

const RecordMap<BanChat>& Map() {
    static const RecordMap<BanChat> map = [] {
        RecordMap<BanChat> fields;
        // Added first, so the credentials' keys precede the ban's when written.
        user_fields::AddAuthorization(fields);
        fields.Add("UserBanId", &BanChat::UserBanId).Add("SecondsBan", &BanChat::SecondsBan);
        return fields;
    }();
    return map;
}

}  // namespace

Json BanChat::ToJson() const {
    return Map().Write(*this);
}

Parsed<BanChat> BanChat::FromJson(const Json& json) {
    return Map().Read(json);
}

}  // namespace cr
