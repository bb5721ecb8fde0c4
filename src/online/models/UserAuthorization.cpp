/*
 * Converts login credentials to and from JSON with a map that holds just the shared authorization
 * keys, so a change in AddAuthorization changes this record too.
 */
#include "online/models/UserAuthorization.h"

#include "online/models/UserFields.h"

namespace cr {
namespace {

const RecordMap<UserAuthorization>& Map() {
    static const RecordMap<UserAuthorization> map = [] {
        RecordMap<UserAuthorization> fields;
        user_fields::AddAuthorization(fields);
        return fields;
    }();
    return map;
}

}  // namespace

Json UserAuthorization::ToJson() const {
    return Map().Write(*this);
}

Parsed<UserAuthorization> UserAuthorization::FromJson(const Json& json) {
    return Map().Read(json);
}

}  // namespace cr
