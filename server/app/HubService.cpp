#include "app/HubService.h"

#include <sodium.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "badges/BadgeBook.h"
#include "hub/Hub.h"
#include "log/Log.h"
#include "mail/OutboxMailer.h"
#include "mail/SmtpMailer.h"
#include "net/HubServer.h"
#include "store/OpenStore.h"
#include "InstallDirs.h"
#include "web/PromoCodes.h"
#include "web/PromoRoute.h"
#include "web/TimeRoute.h"

namespace cr::hub {
namespace {

namespace fs = std::filesystem;

fs::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return fs::path(xdg) / "caseroll-hub";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".local" / "share" / "caseroll-hub";
    }
    return fs::path("caseroll-hub-data");
}

std::unique_ptr<Mailer> MakeMailer(const HubOptions& options) {
    if (!options.smtp.empty()) return std::make_unique<SmtpMailer>(options.smtp, options.mailFrom);
    return std::make_unique<OutboxMailer>(options.outbox);
}

}  // namespace

HubOptions ResolveDefaults(HubOptions options) {
    fs::path data = options.dataDir.empty() ? DefaultDataDir() : fs::path(options.dataDir);
    if (options.store.empty() || options.outbox.empty()) {
        std::error_code ec;
        fs::create_directories(data, ec);
        if (ec) throw std::runtime_error("cannot make data folder " + data.string());
    }
    if (options.store.empty()) options.store = "sqlite:" + (data / "hub.sqlite").string();
    if (options.outbox.empty()) options.outbox = (data / "outbox").string();
    if (options.badges.empty())
        options.badges = (ShareDir("caseroll-hub") / "content" / "badges.json").string();
    if (!options.settings.clock) {
        options.settings.clock = [] {
            return std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    }
    if (options.networkThreads <= 0) {
        options.networkThreads =
            std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    }
    return options;
}

struct HubService::Parts {
    explicit Parts(HubOptions resolved)
        : options(std::move(resolved)),
          store(OpenStore(options.store)),
          promoCodes(options.store),
          badges(BadgeBook::Load(options.badges)),
          mailer(MakeMailer(options)),
          hasher(options.hashCost, options.hashSlots),
          hub({*store, hasher, *mailer, badges, online, options.settings}),
          server(hub, {options.limits, options.networkThreads, options.hashSlots,
                       options.tlsCertificate, options.tlsKey}) {}

    HubOptions options;
    std::unique_ptr<Store> store;
    PromoCodes promoCodes;
    BadgeBook badges;
    std::unique_ptr<Mailer> mailer;
    PasswordHasher hasher;
    OnlineRegistry online;
    Hub hub;
    HubServer server;
    unsigned short port = 0;
};

HubService::HubService(HubOptions options) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    parts_ = std::make_unique<Parts>(ResolveDefaults(std::move(options)));
    const HubOptions& o = parts_->options;
    AddTimeRoute(parts_->server.Routes(), o.settings.clock);
    AddPromoRoute(parts_->server.Routes(), parts_->promoCodes, o.settings.clock);
    parts_->port = parts_->server.Listen(o.host, o.port);
    parts_->server.Start();
    Log::Info(std::string("caseroll-hub listening on ") + (o.tlsKey.empty() ? "" : "tls ") +
              o.host + ":" + std::to_string(parts_->port) + " (store " + o.store + ", mail " +
              (o.smtp.empty() ? "to outbox " + o.outbox : "by " + o.smtp) + ")");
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

void HubService::Stop() {
    if (parts_) parts_->server.Stop();
}

}  // namespace cr::hub
