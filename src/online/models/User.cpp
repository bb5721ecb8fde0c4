/*
 * Reads and writes the full user record through one map, assembled on first use from the shared
 * field groups plus Kod. ToJson, AppendJson and FromJson all use it, so a key added there reaches
 * all three.
 */
#include "online/models/User.h"

#include "online/models/UserFields.h"

namespace cr {
namespace {

const RecordMap<User>& Map() {
    static const RecordMap<User> map = [] {
        RecordMap<User> fields;
        user_fields::AddAuthorization(fields);
        fields.Add("Kod", &User::Kod);
        user_fields::AddInfo(fields);
        user_fields::AddStatistick(fields);
        return fields;
    }();
    return map;
}

}  // namespace

Json User::ToJson() const {
    return Map().Write(*this);
}

void User::AppendJson(std::string& out, std::span<const RawValue> raw) const {
    Map().Append(*this, out, raw);
}

Parsed<User> User::FromJson(const Json& json) {
    return Map().Read(json);
}

}  // namespace cr
