#pragma once

#include "online/models/IUserInfo.h"
#include "online/models/IUserStatistick.h"
#include "online/models/Json.h"

namespace cr {

// One chat message with a copy of its sender's public profile.
struct Chat : IUserInfo, IUserStatistick {
    WireText Messages;

    Chat() = default;
    // Copies the sender's public profile (texts as they are); the message and the statistics
    // keep their defaults.
    explicit Chat(const IUserInfo& sender);
    // A message of this sender: the public profile and the statistics, no connection id.
    static Chat Of(const IUserInfo& sender, const IUserStatistick& statistics);

    Json ToJson() const;
    static Parsed<Chat> FromJson(const Json& json);
};

}  // namespace cr
