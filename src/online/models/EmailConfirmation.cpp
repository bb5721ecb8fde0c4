/*
 * Converts the confirmation request to and from JSON through one key table, built on first use.
 */
#include "online/models/EmailConfirmation.h"

#include "online/models/UserFields.h"

namespace cr {
namespace {

const RecordMap<EmailConfirmation>& Map() {
    static const RecordMap<EmailConfirmation> map = [] {
        RecordMap<EmailConfirmation> fields;
        user_fields::AddAuthorization(fields);
        // Read as an integer: a code sent as a JSON string makes the whole read fail.
        fields.Add("Kod", &EmailConfirmation::Kod);
        return fields;
    }();
    return map;
}

}  // namespace

Json EmailConfirmation::ToJson() const {
    return Map().Write(*this);
}

Parsed<EmailConfirmation> EmailConfirmation::FromJson(const Json& json) {
    return Map().Read(json);
}

}  // namespace cr
