#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace cr::hub {

class HubClient;

// Every open connection and who is logged in on it: the number of players online, and the
// list a broadcast walks. Safe from any thread.
class OnlineRegistry {
public:
    void Add(const std::shared_ptr<HubClient>& client);
    void Remove(const HubClient* client);
    void SetUser(const HubClient* client, int userId);

    // Distinct users logged in on at least one connection.
    int OnlineUsers() const;
    int Connections() const;
    // A snapshot, so a broadcast sends outside the lock.
    std::vector<std::shared_ptr<HubClient>> Clients() const;
    // Snapshots of the connections someone is logged in on, and of those of one user.
    std::vector<std::shared_ptr<HubClient>> Players() const;
    std::vector<std::shared_ptr<HubClient>> ClientsOf(int userId) const;

private:
    struct Entry {
        std::weak_ptr<HubClient> client;
        int userId = 0;
    };

    void Forget(int userId);
    template <class Keep>
    std::vector<std::shared_ptr<HubClient>> Snapshot(Keep keep) const;

    mutable std::mutex mutex_;
    std::unordered_map<const HubClient*, Entry> clients_;
    std::unordered_map<int, int> connectionsPerUser_;
};

}  // namespace cr::hub
