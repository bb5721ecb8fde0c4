#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ads/AdService.h"
#include "auth/PasswordHasher.h"
#include "hub/HubSettings.h"
#include "net/ConnectionLimits.h"

namespace cr::hub {

// Everything the hub is started with: the command line, or a test's fixture.
struct HubOptions {
    std::string host = "127.0.0.1";
    unsigned short port = 5000;
    std::string store;  // "sqlite:PATH" or "postgresql://..."; empty: hub.sqlite in the data folder
    std::string redis;  // "redis://HOST:PORT": the backplane of several hubs; empty: alone
    std::string clusterSecretFile;  // the key all nodes sign connection tokens with
    std::string outbox;             // empty: outbox/ in the data folder
    std::string smtp;               // "smtp://HOST[:PORT]"; empty: mail goes to the outbox
    std::string mailFrom = "caseroll-hub@localhost";
    std::string badges;       // the badge book; empty: content/badges.json of the build
    std::string catalogue;    // names the skin pictures; empty: content/catalogue.json of the build
    std::string skins;        // the skin pictures; empty: the art the build drew
    std::string dataDir;      // empty: the per-user data folder
    std::string codeKeyFile;  // key of the code hashes; empty: code.key in the data folder
    std::string tlsCertificate;  // PEM; with tlsKey the port speaks TLS
    std::string tlsKey;
    // Load balancers in front: their X-Forwarded-For names the client (limits, logs).
    std::vector<std::string> trustedProxies;
    // Who may read GET /metrics (the client's address, behind a trusted proxy too).
    std::vector<std::string> metricsReaders = {"127.0.0.1", "::1"};
    HubSettings settings;
    // Rewarded videos: on or off, the application keys served (empty: the game's own).
    AdSettings ads;
    std::string adContent;  // the cases and skins the house ads show; empty: content/ of the build
    ConnectionLimits limits;
    PasswordHasher::Cost hashCost = PasswordHasher::Cost::Interactive;
    int hashSlots = 4;       // argon2id hashes at once, each about 64 MB
    int networkThreads = 0;  // 0: one per core, at most 8
    // Operator commands: change these accounts' moderator rank in the store, then exit.
    std::vector<std::string> grantModerator;
    std::vector<std::string> revokeModerator;
};

// Reads the command line. Nothing and an exit code when the hub is not to start (--help,
// a bad option); the message is already printed.
std::optional<HubOptions> ParseCommandLine(int argc, char** argv, int& exitCode);

}  // namespace cr::hub
