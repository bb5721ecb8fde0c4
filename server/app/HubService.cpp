/*
 * Assembles the hub from its options and runs it. ResolveDefaults fills in what was left out,
 * Parts builds the store, mailer, ad service, backplane, hub and server on top of each other, and
 * the HubService constructor adds the HTTP routes before it listens and starts the server. Routes
 * and parts refer to one another by reference or raw pointer, so they share the lifetime of Parts.
 * A problem on the way is thrown as an exception, except for unreadable ad content, which only
 * gives a warning.
 */
#include "app/HubService.h"

#include <sodium.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "InstallDirs.h"
#include "ads/AdRoutes.h"
#include "ads/AdService.h"
#include "auth/Secrets.h"
#include "badges/BadgeBook.h"
#include "cluster/RedisBackplane.h"
#include "hub/Hub.h"
#include "log/Log.h"
#include "mail/OutboxMailer.h"
#include "mail/SmtpMailer.h"
#include "net/HubServer.h"
#include "store/OpenStore.h"
#include "web/MetricsRoute.h"
#include "web/PromoCodes.h"
#include "web/PromoRoute.h"
#include "web/SkinRoute.h"
#include "web/TimeRoute.h"

namespace cr::hub {
namespace {

namespace fs = std::filesystem;

// A variable that is set but empty counts as unset. With neither variable the folder is relative
// to the working directory, so it depends on where the hub is started.
fs::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return fs::path(xdg) / "caseroll-hub";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".local" / "share" / "caseroll-hub";
    }
    return fs::path("caseroll-hub-data");
}

// A hub whose content cannot be read still serves; it has no spots to fill.
HouseAdMaker LoadAdMaker(const std::string& contentDir) {
    HouseAdMaker maker;
    // Load leaves no cases behind on an error, so AdService finds the maker empty and answers "no
    // rewarded videos".
    if (auto error = maker.Load(contentDir); !error.empty())
        Log::Warn("ads: no house ads to fill: " + error);
    return maker;
}

std::unique_ptr<Mailer> MakeMailer(const HubOptions& options) {
    if (!options.smtp.empty()) return std::make_unique<SmtpMailer>(options.smtp, options.mailFrom);
    return std::make_unique<OutboxMailer>(options.outbox);
}

// Ties the two together both ways: messages from other nodes are delivered to the registry, and
// the registry relays through the backplane. Both callbacks hold the registry by reference, so it
// must outlive the backplane. A null result means this hub runs alone.
std::unique_ptr<RedisBackplane> MakeBackplane(const std::string& url, OnlineRegistry& online) {
    if (url.empty()) return nullptr;
    auto backplane = std::make_unique<RedisBackplane>(
        url, [&online](const Json& message) { online.Deliver(message); },
        [&online] { return online.LocalUsers(); });
    online.SetRelay(backplane.get());
    return backplane;
}

std::string ReadClusterSecret(const std::string& path) {
    if (path.empty()) return "";
    std::ifstream in(path);
    std::string secret;
    // Only the first line is the secret. An empty file fails in getline and is reported like one
    // that cannot be opened.
    if (!in || !std::getline(in, secret)) {
        throw std::runtime_error("cannot read the cluster secret file " + path);
    }
    // Trailing blanks and the carriage return of a Windows line end are not part of the secret.
    // They go before the length check, so 30 characters and two spaces are refused.
    while (!secret.empty() && std::isspace(static_cast<unsigned char>(secret.back()))) {
        secret.pop_back();
    }
    if (secret.size() < 32) {
        throw std::runtime_error("the cluster secret in " + path +
                                 " is shorter than 32 characters");
    }
    return secret;
}

// GET /healthz: 200 while the store and the backplane answer, so a load balancer sends
// players only to a node that can serve them.
void AddHealthRoute(HttpRoutes& routes, Store& store, const RedisBackplane* backplane) {
    routes.Add("GET", "/healthz", [&store, backplane](const HttpRequest&) -> HttpReply {
        // A hub alone has no backplane and is judged by its store only.
        if (backplane && !backplane->Up()) return {503, "text/plain", "backplane unreachable\n"};
        if (!store.Reachable()) return {503, "text/plain", "store unreachable\n"};
        return {200, "text/plain", "ok\n"};
    });
}

}  // namespace

// Runs the hub's own defaults so that operator commands open the store the hub uses. The outbox is
// left empty here, so the data folder is made even when a store is given.
std::string OperatorStore(const std::string& store, const std::string& dataDir) {
    HubOptions options;
    options.store = store;
    options.dataDir = dataDir;
    return ResolveDefaults(std::move(options)).store;
}

HubOptions ResolveDefaults(HubOptions options) {
    fs::path data = options.dataDir.empty() ? DefaultDataDir() : fs::path(options.dataDir);
    // The folder is made only if one of these three falls back to it; an existing folder is no
    // error.
    if (options.store.empty() || options.outbox.empty() || options.codeKeyFile.empty()) {
        std::error_code ec;
        fs::create_directories(data, ec);
        if (ec) throw std::runtime_error("cannot make data folder " + data.string());
    }
    if (options.store.empty()) options.store = "sqlite:" + (data / "hub.sqlite").string();
    if (options.outbox.empty()) options.outbox = (data / "outbox").string();
    if (options.codeKeyFile.empty()) options.codeKeyFile = (data / "code.key").string();
    if (options.badges.empty())
        options.badges = (ShareDir("caseroll-hub") / "content" / "badges.json").string();
    if (options.catalogue.empty())
        options.catalogue = (ShareDir("caseroll-hub") / "content" / "catalogue.json").string();
    if (options.skins.empty()) options.skins = (ShareDir("caseroll-hub") / "skins").string();
    if (options.adContent.empty())
        options.adContent = (ShareDir("caseroll-hub") / "content").string();
    if (options.ads.appKeys.empty()) options.ads.appKeys.insert(CASEROLL_AD_APP_KEY);
    // A clock already set, by a test for instance, is kept; the default gives whole seconds since
    // the epoch.
    if (!options.settings.clock) {
        options.settings.clock = [] {
            return std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    }
    // hardware_concurrency may return 0 when the number of cores is unknown, which becomes one
    // thread; 16 cores become 8.
    if (options.networkThreads <= 0) {
        options.networkThreads =
            std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    }
    return options;
}

// The order of the fields matters: members are built in the order they are declared and destroyed
// in reverse. The store stands before the promo codes and the hub that use it, and online before
// the backplane whose callbacks refer to it. The server comes after all it refers to, so it is the
// first of them to go. Moving a field means checking who uses it.
struct HubService::Parts {
    explicit Parts(HubOptions resolved)
        : options(std::move(resolved)),
          store(OpenStore(options.store)),
          promoCodes(*store),
          badges(BadgeBook::Load(options.badges)),
          mailer(MakeMailer(options)),
          hasher(options.hashCost, options.hashSlots),
          ads(options.ads, LoadAdMaker(options.adContent)),
          backplane(MakeBackplane(options.redis, online)),
          hub({*store, hasher, *mailer, badges, online, options.settings, backplane.get()}),
          server(hub,
                 {options.limits, options.networkThreads, options.hashSlots, options.tlsCertificate,
                  options.tlsKey, ReadClusterSecret(options.clusterSecretFile),
                  options.trustedProxies, backplane.get(), options.settings.codeKey}) {}

    HubOptions options;
    std::unique_ptr<Store> store;
    PromoCodes promoCodes;
    BadgeBook badges;
    std::unique_ptr<Mailer> mailer;
    PasswordHasher hasher;
    AdService ads;
    OnlineRegistry online;
    std::unique_ptr<RedisBackplane> backplane;
    Hub hub;
    HubServer server;
    unsigned short port = 0;
};

HubService::HubService(HubOptions options) {
    // Comes before everything that uses libsodium, such as the ad service's fill ids. A second
    // start in the same process returns 1, not a negative value, and passes.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    HubOptions resolved = ResolveDefaults(std::move(options));
    // Must be settled before Parts is built, since the hub and the server are given the key from
    // the options there. A key already set leaves the file untouched.
    if (resolved.settings.codeKey.empty())
        resolved.settings.codeKey = Secrets::KeyFromFile(resolved.codeKeyFile);
    parts_ = std::make_unique<Parts>(std::move(resolved));
    // The options were moved into Parts, so from here on they are read from there.
    const HubOptions& o = parts_->options;
    AddTimeRoute(parts_->server.Routes(), o.settings.clock);
    AddHealthRoute(parts_->server.Routes(), *parts_->store, parts_->backplane.get());
    AddPromoRoute(parts_->server.Routes(), parts_->promoCodes, o.settings.clock, o.settings.codeKey,
                  {.shared = parts_->backplane.get()});
    AddSkinRoutes(parts_->server.Routes(), o.catalogue, o.skins);
    AddAdRoutes(parts_->server.Routes(), parts_->ads);
    AddMetricsRoute(parts_->server.Routes(),
                    {parts_->online, *parts_->store, parts_->backplane.get()},
                    AddressList(o.metricsReaders));
    // All routes are in place by now, so the first request finds them. The port is taken from
    // Listen's result, and that is the one logged and returned by Port().
    parts_->port = parts_->server.Listen(o.host, o.port);
    parts_->server.Start();
    Log::Info(std::string("caseroll-hub listening on ") + (o.tlsKey.empty() ? "" : "tls ") +
              o.host + ":" + std::to_string(parts_->port) + " (store " + StoreUrlForLog(o.store) +
              ", mail " + (o.smtp.empty() ? "to outbox " + o.outbox : "by " + o.smtp) +
              (o.redis.empty() ? "" : ", backplane " + o.redis) + ")");
}

HubService::~HubService() {
    Stop();
}

unsigned short HubService::Port() const {
    return parts_->port;
}

const HubOptions& HubService::Options() const {
    return parts_->options;
}

// The destructor calls this again after an explicit Stop, so stopping the server must bear being
// repeated. The parts stay alive, and Port and Options still answer afterwards.
void HubService::Stop() {
    if (parts_) parts_->server.Stop();
}

}  // namespace cr::hub
