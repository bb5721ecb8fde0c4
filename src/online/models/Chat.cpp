/*
 * Builds chat messages from a sender's profile and converts them to and from JSON through one
 * table, in which the message text comes first.
 */
#include "online/models/Chat.h"

#include "online/models/UserFields.h"

namespace cr {
namespace {

const RecordMap<Chat>& Map() {
    static const RecordMap<Chat> map = [] {
        RecordMap<Chat> fields;
        fields.Add("Messages", &Chat::Messages);
        user_fields::AddInfo(fields);
        user_fields::AddStatistick(fields);
        return fields;
    }();
    return map;
}

}  // namespace

Chat::Chat(const IUserInfo& sender) {
    ConnectionId = sender.ConnectionId;
    Id = sender.Id;
    Nicename = sender.Nicename;
    ActivePin = sender.ActivePin;
    Pin = sender.Pin;
    ActiveStripes = sender.ActiveStripes;
    Stripe = sender.Stripe;
    Xp = sender.Xp;
    Status = sender.Status;
    ChatBlocking = sender.ChatBlocking;
}

Chat Chat::Of(const IUserInfo& sender, const IUserStatistick& statistics) {
    Chat chat(sender);
    // Assigns the statistics base alone, so the profile fields copied by the constructor stay.
    static_cast<IUserStatistick&>(chat) = statistics;
    // The constructor copied the sender's id; resetting it here makes the record carry null
    // instead.
    chat.ConnectionId.reset();
    return chat;
}

Json Chat::ToJson() const {
    return Map().Write(*this);
}

Parsed<Chat> Chat::FromJson(const Json& json) {
    return Map().Read(json);
}

}  // namespace cr
