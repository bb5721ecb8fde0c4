#pragma once

#include <memory>
#include <string>
#include <vector>

#include "net/ConnectionLimits.h"
#include "net/HttpRoutes.h"

namespace cr::hub {

class Hub;
class SharedCounts;

// The hub's one port: POST /hub/negotiate and the WebSocket at /hub, plus whatever other
// HTTP services are added to Routes(). Many connections per network thread; the account
// methods run on a small pool of workers of their own, and the HTTP services on another, since
// they may wait on the store or the backplane.
class HubServer {
public:
    struct Options {
        ConnectionLimits limits;
        int networkThreads = 2;
        int accountWorkers = 2;
        // PEM files; with both set the port speaks TLS only (https:// and wss://).
        std::string tlsCertificate;
        std::string tlsKey;
        // Shared by the nodes of a cluster, so that any of them opens what another negotiated.
        std::string clusterSecret;
        // Load balancers whose X-Forwarded-For names the client (see ClientBehind).
        std::vector<std::string> trustedProxies;
        // The cluster's counts, so that the negotiations per address hold across its nodes;
        // addresses are hashed with sharedKey, the same on every node.
        SharedCounts* sharedCounts = nullptr;
        std::string sharedKey;
    };

    // Throws std::runtime_error when the certificate or key cannot be read.
    HubServer(const Hub& hub, Options options);
    ~HubServer();
    HubServer(const HubServer&) = delete;
    HubServer& operator=(const HubServer&) = delete;

    HttpRoutes& Routes();
    // Binds the address; the port actually bound (useful with port 0). Throws
    // std::runtime_error when the address cannot be bound.
    unsigned short Listen(const std::string& host, unsigned short port);
    // Serves on background threads until Stop.
    void Start();
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace cr::hub
