#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "online/models/Json.h"

namespace cr::hub {

class HubClient;

// How the hubs of a cluster reach each other's connections: what one node sends to players is
// relayed to every other node, which delivers it to its own connections.
class Relay {
public:
    virtual ~Relay() = default;
    // Queues a message for the other nodes and returns at once; lost while the relay is down.
    virtual void Publish(const Json& message) = 0;
    // The distinct players logged in on every node, or nothing while that is not known.
    virtual std::optional<int> OnlineUsers() const = 0;
};

// Every open connection and who is logged in on it: the number of players online, and the
// list a broadcast walks. Safe from any thread. With a relay, messages to players and to one
// player reach the other nodes' connections too, and the count is the cluster's.
class OnlineRegistry {
public:
    // Before the first connection; the relay outlives the registry's use.
    void SetRelay(Relay* relay) { relay_ = relay; }

    // Invokes a client method on every connection someone is logged in on.
    void ToPlayers(const std::string& target, const Json& arguments);
    // Invokes a client method on every connection of one user.
    void ToUser(int userId, const std::string& target, const Json& arguments);
    // What makes every node send "Disconnect" with the notice to each connection of one user
    // and close it, as an operator command publishes it on the backplane.
    static Json DisconnectMessage(int userId, const std::string& notice);
    // A message another node relayed: delivered to the connections here.
    void Deliver(const Json& message) const;
    // The users logged in here.
    std::vector<int> LocalUsers() const;

    void Add(const std::shared_ptr<HubClient>& client);
    void Remove(const HubClient* client);
    void SetUser(const HubClient* client, int userId);

    // Distinct users logged in on at least one connection, on every node when that is known.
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

    static void SendTo(const std::vector<std::shared_ptr<HubClient>>& clients,
                       const std::string& target, const Json& arguments);
    static void Disconnect(const std::vector<std::shared_ptr<HubClient>>& clients,
                           const Json& arguments);

    Relay* relay_ = nullptr;
    mutable std::mutex mutex_;
    std::unordered_map<const HubClient*, Entry> clients_;
    std::unordered_map<int, int> connectionsPerUser_;
};

}  // namespace cr::hub
