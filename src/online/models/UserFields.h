#pragma once

#include "online/models/IUserAuthorization.h"
#include "online/models/IUserInfo.h"
#include "online/models/IUserStatistick.h"
#include "online/models/RecordMap.h"

// The keys of the shared views, added to the map of every record that carries them.
namespace cr::user_fields {

template <class R>
void AddAuthorization(RecordMap<R>& map) {
    map.Add("Mail", &IUserAuthorization::Mail).Add("Password", &IUserAuthorization::Password);
}

// A derived key is written as the value parsed from its text field and read back through its
// setter, so the text field always holds the compact JSON of what was received.
template <class R, class T, class Getter, class Setter>
void AddDerivedList(RecordMap<R>& map, const char* name, Getter get, Setter set) {
    map.AddDerived(
        name, [get](const R& record) { return WriteList((record.*get)()); },
        [set](R& record, const Json& value) {
            if (value.is_null()) {
                (record.*set)(std::nullopt);
                return true;
            }
            auto list = ReadList<T>(value);
            if (!list) return false;
            (record.*set)(list);
            return true;
        });
}

template <class R>
void AddInfo(RecordMap<R>& map) {
    map.Add("Id", &IUserInfo::Id)
        .Add("ConnectionId", &IUserInfo::ConnectionId)
        .Add("Nicename", &IUserInfo::Nicename)
        .Add("ActivePin", &IUserInfo::ActivePin)
        .Add("Pin", &IUserInfo::Pin);
    AddDerivedList<R, Pin>(map, "Pins", &IUserInfo::Pins, &IUserInfo::SetPins);
    map.Add("ActiveStripes", &IUserInfo::ActiveStripes).Add("Stripe", &IUserInfo::Stripe);
    AddDerivedList<R, Stripe>(map, "Stripes", &IUserInfo::Stripes, &IUserInfo::SetStripes);
    map.Add("Xp", &IUserInfo::Xp).Add("Status", &IUserInfo::Status);
    map.AddDerived(
        "UserStatus",
        [](const R& record) {
            auto status = record.UserStatus();
            return status ? status->ToJson() : Json(nullptr);
        },
        [](R& record, const Json& value) {
            if (value.is_null()) {
                record.SetUserStatus(std::nullopt);
                return true;
            }
            auto status = Status::FromJson(value);
            if (!status) return false;
            record.SetUserStatus(status.value);
            return true;
        });
    map.Add("ChatBlocking", &IUserInfo::ChatBlocking);
}

template <class R>
void AddStatistick(RecordMap<R>& map) {
    for (const auto& counter : kStatistickCounters) map.Add(counter.key, counter.field);
}

}  // namespace cr::user_fields
