/*
 * Turns the command line, and an options file if one is named, into HubOptions. CLI11 writes
 * straight into the fields of the struct, so an option left out keeps the default declared there.
 * Values that need more than a plain copy (the listen address, the hash cost, the ad switch and
 * its keys) go through local strings and are converted after the parse. Paths left empty stay
 * empty here and are filled in by ResolveDefaults.
 */
#include "app/HubOptions.h"

#include <CLI/CLI.hpp>

namespace cr::hub {

std::optional<HubOptions> ParseCommandLine(int argc, char** argv, int& exitCode) {
    HubOptions options;
    CLI::App app{"caseroll-hub: the Caseroll hub service (SignalR JSON hub over WebSocket)."};
    std::string listen = options.host + ":" + std::to_string(options.port);
    std::string cost = "interactive";
    app.add_option("--listen", listen, "HOST:PORT to serve /hub on")->capture_default_str();
    app.add_option(
        "--store", options.store,
        "Account store: sqlite:PATH or postgresql://USER@HOST:PORT/DB (default: hub.sqlite in "
        "the data folder)");
    app.add_option("--redis", options.redis,
                   "Backplane joining several hubs on one store: redis://HOST:PORT (default: "
                   "none, this hub alone)");
    app.add_option("--cluster-secret-file", options.clusterSecretFile,
                   "File holding the secret every node shares, so that a connection negotiated "
                   "with one node opens on any (at least 32 characters)");
    // With the delimiter, "A,B" given once yields the same two entries as the option given twice.
    app.add_option("--trusted-proxy", options.trustedProxies,
                   "Address of a load balancer in front (repeat or separate with commas): "
                   "X-Forwarded-For from it names the client, for the per-address limits and "
                   "the log; from anyone else it is ignored")
        ->delimiter(',');
    // Addresses given here replace the default list instead of adding to it, so the loopback
    // addresses must be named again if they are still to read the metrics.
    app.add_option("--metrics-allow", options.metricsReaders,
                   "Addresses that may read GET /metrics (repeat or separate with commas)")
        ->delimiter(',')
        ->capture_default_str();
    app.add_option("--outbox", options.outbox,
                   "Folder each mail is written to when no SMTP server is set (default: outbox "
                   "in the data folder)");
    app.add_option("--smtp", options.smtp,
                   "Send mail through this server instead: smtp://HOST[:PORT] (port 25 if "
                   "left out; plain SMTP, no login)");
    app.add_option("--mail-from", options.mailFrom, "Sender address of the hub's mail")
        ->capture_default_str();
    app.add_option("--min-version", options.settings.minVersion,
                   "Lowest game version served; older games are told to update (default: "
                   "every version)");
    app.add_option("--data-dir", options.dataDir,
                   "The hub's data folder (default: $XDG_DATA_HOME/caseroll-hub)");
    app.add_option("--code-key", options.codeKeyFile,
                   "File of the key the confirmation codes are hashed with, made on first start "
                   "(default: code.key in the data folder)");
    app.add_option("--tls-cert", options.tlsCertificate,
                   "PEM certificate chain: serve https:// and wss:// instead of plain HTTP");
    app.add_option("--tls-key", options.tlsKey, "PEM private key of --tls-cert");
    app.add_option("--badges", options.badges, "The badge book (default: content/badges.json)");
    app.add_option("--catalogue", options.catalogue,
                   "The catalogue that names the skin pictures (default: content/catalogue.json)");
    app.add_option("--skins", options.skins,
                   "Folder of the skin pictures NAME.jpg served at /skins/ (default: the skins "
                   "folder of the hub's shared data)");
    app.add_option("--hash-cost", cost,
                   "argon2id cost: interactive, moderate, or minimal (load tests only)")
        ->capture_default_str();
    // The range is checked during the parse, so 0 or 65 ends in the error branch below and the
    // hasher gets at least one slot from the command line.
    app.add_option("--hash-slots", options.hashSlots, "Password hashes computed at once")
        ->capture_default_str()
        ->check(CLI::Range(1, 64));
    // 0 is allowed and means the default: ResolveDefaults replaces it by the number of cores, 8 at
    // most. A number given here is kept as it is, even above 8.
    app.add_option("--threads", options.networkThreads,
                   "Network threads (default: one per core, at most 8)")
        ->check(CLI::Range(0, 256));
    app.footer(
        "Operator commands (on the store of --data-dir or --store; the hub may be running):\n"
        "  caseroll-hub rank grant|revoke MAIL moderator|vip|supervip|admin "
        "[--until TIME|--days N]\n"
        "  caseroll-hub promo add CODE AMOUNT QUANTITY [--days N] | promo list\n"
        "  caseroll-hub disconnect --redis URL MAIL [--notice TEXT] (on every node of a "
        "cluster)");
    app.add_option("--grant-moderator", options.grantModerator,
                   "Give the account with this address the chat moderator rank, then exit "
                   "(repeatable; the hub may be running; same as rank grant MAIL moderator)");
    app.add_option("--revoke-moderator", options.revokeModerator,
                   "Take the chat moderator rank from this account, then exit (repeatable)");
    std::string ads = "on";
    // Only the two listed words pass the check, so the comparison with "on" after the parse has no
    // third case to deal with.
    app.add_option("--ads", ads, "Rewarded videos: on, or off (every request gets no fill)")
        ->capture_default_str()
        ->check(CLI::IsMember({"on", "off"}));
    // Collected in a list first and moved into the set after the parse, where a key given twice
    // becomes one. Without any key the set stays empty, and ResolveDefaults puts in the game's
    // own.
    std::vector<std::string> appKeys;
    app.add_option("--ad-app-key", appKeys,
                   "An application key the ad service fills for, 48 hexadecimal characters "
                   "(repeatable; default: the game's own)")
        ->check([](const std::string& key) {
            // CLI11 takes an empty result as valid and anything else as the error message to
            // print.
            return AdService::WellFormedKey(key) ? std::string()
                                                 : "expected 48 hexadecimal characters";
        });
    app.set_version_flag("--version", "caseroll-hub " CASEROLL_VERSION);
    // The service's options file (KEY = VALUE lines named as the options without their dashes).
    app.set_config("--config", "", "Read options from this file first (KEY = \"VALUE\" lines)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end up here too, as CLI11 throws for them as well. exit prints the
        // text that belongs to the exception and returns the code, 0 for those two.
        exitCode = app.exit(e);
        return std::nullopt;
    }
    options.ads.enabled = ads == "on";
    options.ads.appKeys.insert(appKeys.begin(), appKeys.end());
    // The last colon is the one before the port, as an IPv6 host has colons of its own:
    // "[::1]:5000" splits into "[::1]" and "5000".
    auto colon = listen.rfind(':');
    int port = -1;
    if (colon != std::string::npos) {
        try {
            port = std::stoi(listen.substr(colon + 1));
        } catch (const std::exception&) {
            // Text that is no number and a number too big for an int both throw, and are refused
            // by the range check below like a missing colon.
            port = -1;
        }
    }
    // A host is required, so ":5000" is refused, and so is a port of 70000. Port 0 passes. After
    // this check the cast to unsigned short below loses nothing.
    if (colon == std::string::npos || colon == 0 || port < 0 || port > 65535) {
        std::fprintf(stderr, "--listen: expected HOST:PORT, got \"%s\"\n", listen.c_str());
        exitCode = 2;
        return std::nullopt;
    }
    options.host = listen.substr(0, colon);
    // The brackets only set an IPv6 address apart from the port and are taken off: "[::1]" is kept
    // as "::1".
    if (options.host.size() > 2 && options.host.front() == '[') {
        options.host = options.host.substr(1, options.host.size() - 2);
    }
    options.port = static_cast<unsigned short>(port);
    // Checked by hand because the names are known to the hasher. Like a bad --listen it gives exit
    // code 2.
    if (!PasswordHasher::ParseCost(cost, options.hashCost)) {
        std::fprintf(stderr, "--hash-cost: expected interactive, moderate or minimal\n");
        exitCode = 2;
        return std::nullopt;
    }
    exitCode = 0;
    return options;
}

}  // namespace cr::hub
