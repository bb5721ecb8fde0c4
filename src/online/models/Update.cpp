/*
 * Converts an Update to and from JSON through a single table that pairs each key with a member
 * pointer, so reading and writing cannot drift apart in their key names.
 */
#include "online/models/Update.h"

#include "online/models/RecordMap.h"

namespace cr {
namespace {

const RecordMap<Update>& Map() {
    // Built on the first call and shared by later ones.
    static const RecordMap<Update> map = RecordMap<Update>()
                                             .Add("IdUser", &Update::IdUser)
                                             .Add("InfoUpdate", &Update::InfoUpdate)
                                             .Add("ActivePin", &Update::ActivePin)
                                             .Add("ActiveStripe", &Update::ActiveStripe);
    return map;
}

}  // namespace

Json Update::ToJson() const {
    return Map().Write(*this);
}

Parsed<Update> Update::FromJson(const Json& json) {
    return Map().Read(json);
}

}  // namespace cr
