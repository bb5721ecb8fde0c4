#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "net/HttpRoutes.h"

namespace cr::hub {

// Connections offered by POST /hub/negotiate and not yet opened. A token is good for one
// WebSocket within a minute; the table has a ceiling so a flood of negotiations cannot grow it.
// With a cluster secret the token carries its connection id and expiry, signed, so that any
// node of the cluster can open the connection another negotiated.
class Negotiations {
public:
    // The key every node of the cluster shares; empty: tokens are known to this node only.
    void SetClusterSecret(const std::string& secret);

    struct Offer {
        std::string connectionId;
        std::string connectionToken;
    };

    // Nothing when the table is full of live offers.
    std::optional<Offer> Make(int negotiateVersion);
    // The connection id of a live offer, which is used up.
    std::optional<std::string> Claim(const std::string& token);

    // The POST /hub/negotiate service.
    HttpReply Negotiate(const HttpRequest& request);

private:
    struct Pending {
        std::string connectionId;
        std::int64_t expires = 0;
    };

    static std::int64_t Now();
    std::string Signed(const std::string& connectionId) const;
    std::optional<std::string> ClaimSigned(const std::string& token);

    std::string key_;  // the signing key derived from the cluster secret
    std::mutex mutex_;
    std::unordered_map<std::string, Pending> pending_;
};

}  // namespace cr::hub
