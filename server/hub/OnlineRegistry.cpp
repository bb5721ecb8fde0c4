/*
 * Keeps two maps under one mutex: the open connections with the user id logged in on each (0 for
 * nobody), and the number of connections per logged-in user. Sends first take a snapshot of strong
 * pointers under the lock and then run without it. With a relay set, messages to players or to one
 * user go to local connections and are then published. Deliver handles what arrives from other
 * nodes and sends only locally, so a relayed message is not published again.
 */
#include "hub/OnlineRegistry.h"

#include "hub/HubClient.h"
#include "signalr/HubProtocol.h"

namespace cr::hub {

void OnlineRegistry::Add(const std::shared_ptr<HubClient>& client) {
    std::lock_guard lock(mutex_);
    // The entry holds a weak pointer, so being listed here does not keep a connection alive. User
    // id 0 leaves it out of the online count until SetUser.
    clients_[client.get()] = Entry{client, 0};
}

void OnlineRegistry::Remove(const HubClient* client) {
    std::lock_guard lock(mutex_);
    auto it = clients_.find(client);
    if (it == clients_.end()) return;
    // Before the erase, because the user id is read from the entry.
    Forget(it->second.userId);
    clients_.erase(it);
}

void OnlineRegistry::SetUser(const HubClient* client, int userId) {
    std::lock_guard lock(mutex_);
    auto it = clients_.find(client);
    // A repeated login as the same user stops here; counting it again would leave the user online
    // after the connection is gone.
    if (it == clients_.end() || it->second.userId == userId) return;
    // Moving a connection from user 7 to user 9 lowers the count of 7 before raising that of 9.
    Forget(it->second.userId);
    it->second.userId = userId;
    ++connectionsPerUser_[userId];
}

// Called with mutex_ already held, so it must not lock again. A user with two connections goes
// from 2 to 1 and stays; at 0 the entry is erased, which keeps the map's size equal to the number
// of distinct users.
void OnlineRegistry::Forget(int userId) {
    if (userId == 0) return;
    auto it = connectionsPerUser_.find(userId);
    if (it != connectionsPerUser_.end() && --it->second <= 0) connectionsPerUser_.erase(it);
}

int OnlineRegistry::OnlineUsers() const {
    if (relay_) {
        // While the relay does not know the cluster's count, the local one below is used instead.
        if (auto everywhere = relay_->OnlineUsers()) return *everywhere;
    }
    std::lock_guard lock(mutex_);
    return static_cast<int>(connectionsPerUser_.size());
}

std::vector<int> OnlineRegistry::LocalUsers() const {
    std::lock_guard lock(mutex_);
    std::vector<int> users;
    users.reserve(connectionsPerUser_.size());
    for (const auto& entry : connectionsPerUser_) users.push_back(entry.first);
    return users;
}

int OnlineRegistry::Connections() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(clients_.size());
}

// The filter runs under the lock, so it must not call back into the registry.
template <class Keep>
std::vector<std::shared_ptr<HubClient>> OnlineRegistry::Snapshot(Keep keep) const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<HubClient>> list;
    list.reserve(clients_.size());
    for (const auto& [key, entry] : clients_) {
        if (!keep(entry.userId)) continue;
        // A connection may already be destroyed but not yet removed; its weak pointer then yields
        // nothing and it is skipped.
        if (auto client = entry.client.lock()) list.push_back(std::move(client));
    }
    return list;
}

std::vector<std::shared_ptr<HubClient>> OnlineRegistry::Clients() const {
    return Snapshot([](int) { return true; });
}

std::vector<std::shared_ptr<HubClient>> OnlineRegistry::Players() const {
    return Snapshot([](int userId) { return userId != 0; });
}

std::vector<std::shared_ptr<HubClient>> OnlineRegistry::ClientsOf(int userId) const {
    return Snapshot([userId](int id) { return id == userId; });
}

void OnlineRegistry::SendTo(const std::vector<std::shared_ptr<HubClient>>& clients,
                            const std::string& target, const Json& arguments) {
    // Spares writing the record when nobody would receive it.
    if (clients.empty()) return;
    // Written once; each connection's strand takes its own send, so the network threads share
    // the fan-out.
    auto record = std::make_shared<const std::string>(signalr::Invocation(target, arguments));
    for (const auto& client : clients) client->SendRecord(record);
}

// Relayed messages: {"target", "arguments"} and, for one user's connections, "user"; with
// "close" the connections end after a "Disconnect".
void OnlineRegistry::ToPlayers(const std::string& target, const Json& arguments) {
    SendTo(Players(), target, arguments);
    if (relay_) relay_->Publish({{"target", target}, {"arguments", arguments}});
}

void OnlineRegistry::ToUser(int userId, const std::string& target, const Json& arguments) {
    SendTo(ClientsOf(userId), target, arguments);
    if (relay_) relay_->Publish({{"user", userId}, {"target", target}, {"arguments", arguments}});
}

void OnlineRegistry::Disconnect(const std::vector<std::shared_ptr<HubClient>>& clients,
                                const Json& arguments) {
    for (const auto& client : clients) {
        // Send and Close keep their order, so the notice goes out ahead of the close.
        client->Send("Disconnect", arguments);
        client->Close("Disconnected by the operator.");
    }
}

Json OnlineRegistry::DisconnectMessage(int userId, const std::string& notice) {
    // Deliver closes connections only when "close" is true and the target is "Disconnect"; without
    // the flag this would be an ordinary message to the user.
    return {{"user", userId},
            {"target", "Disconnect"},
            {"arguments", Json::array({notice})},
            {"close", true}};
}

void OnlineRegistry::Deliver(const Json& message) const {
    // From another node, so checked like any input: a stray publisher must not crash the hub.
    if (!message.is_object()) return;
    auto target = message.find("target");
    auto arguments = message.find("arguments");
    if (target == message.end() || !target->is_string() || arguments == message.end() ||
        !arguments->is_array()) {
        return;
    }
    auto user = message.find("user");
    // No "user" means the message is for everyone logged in here. This branch does not look at
    // "close", so a broadcast cannot end connections.
    if (user == message.end()) {
        SendTo(Players(), *target, *arguments);
    } else if (!user->is_number_integer()) {
        // Dropped rather than treated as a message for everyone.
        return;
    } else if (auto close = message.find("close");
               close != message.end() && *close == true && *target == "Disconnect") {
        Disconnect(ClientsOf(user->get<int>()), *arguments);
    } else {
        SendTo(ClientsOf(user->get<int>()), *target, *arguments);
    }
}

}  // namespace cr::hub
