/*
 * Converts the registration form to and from JSON, joining its own two keys with the shared
 * authorization keys in one map.
 */
#include "online/models/UserRegistration.h"

#include "online/models/UserFields.h"

namespace cr {
namespace {

const RecordMap<UserRegistration>& Map() {
    static const RecordMap<UserRegistration> map = [] {
        RecordMap<UserRegistration> fields;
        fields.Add("Password2", &IUserRegistration::Password2)
            .Add("Nicename", &IUserRegistration::Nicename);
        // Works on this record because its base also carries the IUserAuthorization fields.
        user_fields::AddAuthorization(fields);
        return fields;
    }();
    return map;
}

}  // namespace

Json UserRegistration::ToJson() const {
    return Map().Write(*this);
}

Parsed<UserRegistration> UserRegistration::FromJson(const Json& json) {
    return Map().Read(json);
}

}  // namespace cr
