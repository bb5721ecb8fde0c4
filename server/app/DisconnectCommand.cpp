/*
 * Ends one player's connections from the command line, without talking to a hub directly. The
 * address is normalised and looked up in the store, and the account's id goes into a disconnect
 * message published once on the Redis backplane. Unknown accounts, a failed publish and exceptions
 * are told on stderr with exit code 1.
 */
#include "app/DisconnectCommand.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/HubService.h"
#include "cluster/RedisBackplane.h"
#include "hub/AccountRules.h"
#include "hub/OnlineRegistry.h"
#include "store/OpenStore.h"

namespace cr::hub {

int RunDisconnectCommand(int argc, char** argv) {
    CLI::App app{"caseroll-hub disconnect: end a player's connections on every node"};
    std::string store, dataDir, redis, mail;
    std::string notice = "Соединение закрыто администратором.";
    app.add_option("--store", store, "The hub's store (default: hub.sqlite in the data folder)");
    app.add_option("--data-dir", dataDir, "The hub's data folder");
    app.add_option("--redis", redis, "The nodes' backplane: redis://HOST:PORT")->required();
    app.add_option("--notice", notice, "What the game shows the player")->capture_default_str();
    app.add_option("mail", mail, "The account's address")->required();
    // The macro returns from this function by itself on a bad option or --help, with CLI11's exit
    // code.
    CLI11_PARSE(app, argc, argv);
    try {
        const std::string normalised = AccountRules::NormaliseMail(AccountRules::Trim(mail));
        // OperatorStore applies the hub's own defaults, so the same --data-dir leads to the same
        // store.
        auto account = OpenStore(OperatorStore(store, dataDir))->FindByMail(normalised);
        if (!account) {
            std::fprintf(stderr, "%s: no such account\n", normalised.c_str());
            return 1;
        }
        std::string why;
        auto nodes = RedisBackplane::PublishOnce(
            redis, OnlineRegistry::DisconnectMessage(account->id, notice), why);
        if (!nodes) {
            std::fprintf(stderr, "%s: %s\n", redis.c_str(), why.c_str());
            return 1;
        }
        // Zero nodes is no error here: the count is printed and the exit code is 0.
        std::printf("%s: %d nodes told to end its connections\n", normalised.c_str(), *nodes);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

}  // namespace cr::hub
