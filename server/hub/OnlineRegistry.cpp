#include "hub/OnlineRegistry.h"

#include "hub/HubClient.h"

namespace cr::hub {

void OnlineRegistry::Add(const std::shared_ptr<HubClient>& client) {
    std::lock_guard lock(mutex_);
    clients_[client.get()] = Entry{client, 0};
}

void OnlineRegistry::Remove(const HubClient* client) {
    std::lock_guard lock(mutex_);
    auto it = clients_.find(client);
    if (it == clients_.end()) return;
    Forget(it->second.userId);
    clients_.erase(it);
}

void OnlineRegistry::SetUser(const HubClient* client, int userId) {
    std::lock_guard lock(mutex_);
    auto it = clients_.find(client);
    if (it == clients_.end() || it->second.userId == userId) return;
    Forget(it->second.userId);
    it->second.userId = userId;
    ++connectionsPerUser_[userId];
}

void OnlineRegistry::Forget(int userId) {
    if (userId == 0) return;
    auto it = connectionsPerUser_.find(userId);
    if (it != connectionsPerUser_.end() && --it->second <= 0) connectionsPerUser_.erase(it);
}

int OnlineRegistry::OnlineUsers() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(connectionsPerUser_.size());
}

int OnlineRegistry::Connections() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(clients_.size());
}

template <class Keep>
std::vector<std::shared_ptr<HubClient>> OnlineRegistry::Snapshot(Keep keep) const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<HubClient>> list;
    list.reserve(clients_.size());
    for (const auto& [key, entry] : clients_) {
        if (!keep(entry.userId)) continue;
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

}  // namespace cr::hub
