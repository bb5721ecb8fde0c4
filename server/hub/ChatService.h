#pragma once

#include <cstdint>
#include <functional>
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
#include "store/StoreWorker.h"

namespace cr::hub {

// The global chat room. A message goes out to every connection someone is logged in on, the
// sender's included, with the sender's profile and ranks as the store has them: what the
// client claims about its sender is never passed on. Bans are the store's ChatBlocking time.
// The store is read on a worker of the chat's own, one line after the other, never on the
// thread that hands a line in.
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

    // Called once, from the chat's worker, with what the sender's connection is to run (on its
    // own thread) before the call's completion: the broadcast or the refusal; or nothing.
    using Finish = std::function<void(std::function<void()> answer)>;
    void SendMessage(HubClient& client, const Chat& chat, const Finish& finish);
    // Verifies the moderator's credentials; may hash a password, so it runs off the network
    // threads.
    void UserChatBan(HubClient& client, const BanChat& ban);
    // Waits until every line handed in so far is answered.
    void Settle() { worker_.Settle(); }

private:
    // On the worker: the answer to a line of the account.
    std::function<void()> Answer(HubClient& client, int accountId, const std::string& text);
    // The seconds until the account may write again; 0 when it may now. Counts the message.
    std::int64_t FloodWait(int accountId, std::int64_t now);
    Chat Record(const AccountRow& account, std::string text) const;

    Dependencies deps_;
    std::mutex mutex_;
    std::unordered_map<int, std::int64_t> lastMessage_;
    // Last: its jobs use the rest, so it stops first.
    StoreWorker worker_;
};

}  // namespace cr::hub
