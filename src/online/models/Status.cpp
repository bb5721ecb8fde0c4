/*
 * Converts a user's ranks to and from a JSON object through one table, built on first use.
 */
#include "online/models/Status.h"

#include "online/models/RecordMap.h"

namespace cr {
namespace {

const RecordMap<Status>& Map() {
    static const RecordMap<Status> map = RecordMap<Status>()
                                             .Add("Vip", &Status::Vip)
                                             .Add("SuperVip", &Status::SuperVip)
                                             .Add("Moderation", &Status::Moderation)
                                             .Add("Administration", &Status::Administration);
    return map;
}

}  // namespace

Json Status::ToJson() const {
    return Map().Write(*this);
}

// An empty object reads as no rank at all; a Moderation of 1 instead of true fails the whole read.
Parsed<Status> Status::FromJson(const Json& json) {
    return Map().Read(json);
}

}  // namespace cr
