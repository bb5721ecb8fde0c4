#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "net/ClusterRate.h"
#include "net/HttpRoutes.h"

namespace cr::hub {

// Connections offered by POST /hub/negotiate and not yet opened. A token is good for one
// WebSocket within a minute. The table has a ceiling so a flood cannot grow it, and each
// address a share of it and a rate, so one address cannot fill it for everyone. With a cluster
// secret the token carries its connection id and expiry, signed, so that any node of the
// cluster can open the connection another negotiated.
class Negotiations {
public:
    struct Offer {
        std::string connectionId;
        std::string connectionToken;
    };
    struct Limits {
        std::size_t maxPending = 50000;
        std::size_t maxPerAddress = 500;
        double perSecond = 10;  // per address; 0 lifts the rate
        double burst = 100;
        std::int64_t lifetimeMs = 60000;
    };
    enum class Refusal { Busy, AddressBusy };

    Negotiations() : Negotiations(Limits{}) {}
    explicit Negotiations(Limits limits);

    // The key every node of the cluster shares; empty: tokens are known to this node only.
    void SetClusterSecret(const std::string& secret);
    // With the cluster's counts the rate per address holds across its nodes. Before the first
    // negotiation.
    void ShareRate(SharedCounts* shared, const std::string& hashKey) {
        rate_.Share(shared, "negotiate:address", hashKey);
    }

    // Nothing when the address has used its share or the table is full of live offers.
    std::optional<Offer> Make(int negotiateVersion, const std::string& address, Refusal& refusal);
    // The connection id of a live offer, which is used up.
    std::optional<std::string> Claim(const std::string& token);

    // The POST /hub/negotiate service.
    HttpReply Negotiate(const HttpRequest& request);

private:
    struct Pending {
        std::string connectionId;
        std::string address;
        std::int64_t expires = 0;
    };

    static std::int64_t Now();
    // Ends the offers whose time is up; they were made in order of their ends.
    void DropExpired(std::int64_t now);
    void Remove(std::unordered_map<std::string, Pending>::iterator it);
    std::string Signed(const std::string& connectionId) const;
    std::optional<std::string> ClaimSigned(const std::string& token);

    const Limits limits_;
    ClusterRate rate_;
    std::mutex mutex_;
    std::unordered_map<std::string, Pending> pending_;
    std::deque<std::string> byExpiry_;  // tokens, oldest first; some already claimed
    std::unordered_map<std::string, std::size_t> perAddress_;
    std::string key_;  // the signing key derived from the cluster secret
    // Signed tokens this node opened, until they expire (Unix milliseconds).
    std::unordered_map<std::string, std::int64_t> claimed_;
};

}  // namespace cr::hub
