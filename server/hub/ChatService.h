#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "hub/AccountService.h"
#include "hub/HubClient.h"
#include "hub/HubSettings.h"
#include "hub/OnlineRegistry.h"
#include "hub/UserFactory.h"
#include "online/models/BanChat.h"
#include "online/models/Chat.h"

namespace cr::hub {

// The global chat room. A message goes out to every connection someone is logged in on, the
// sender's included, with the sender's profile and ranks as the store has them: what the
// client claims about its sender is never passed on. Bans are the store's ChatBlocking time.
class ChatService {
public:
    struct Dependencies {
        Store& store;
        AccountService& accounts;
        OnlineRegistry& online;
        const UserFactory& users;
        const HubSettings& settings;
    };

    explicit ChatService(Dependencies dependencies);

    void SendMessage(HubClient& client, const Chat& chat);
    // Verifies the moderator's credentials; may hash a password, so it runs off the network
    // threads.
    void UserChatBan(HubClient& client, const BanChat& ban);

private:
    // The seconds until the account may write again; 0 when it may now. Counts the message.
    std::int64_t FloodWait(int accountId, std::int64_t now);
    Chat Record(const AccountRow& account, std::string text) const;

    Dependencies deps_;
    std::mutex mutex_;
    std::unordered_map<int, std::int64_t> lastMessage_;
};

}  // namespace cr::hub
