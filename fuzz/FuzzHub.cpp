/*
 * Builds one hub on first use and hands that same hub to every later caller, so stored records
 * carry over from one input to the next. The constructor empties a folder for the process, opens
 * the store and outbox in it, wires the routes to these parts, then seeds a promo code and a
 * moderator. The destructor deletes the folder.
 */
#include "FuzzHub.h"

#include <sodium.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "ads/AdRoutes.h"
#include "auth/Secrets.h"
#include "store/OpenStore.h"
#include "web/PromoRoute.h"
#include "web/SkinRoute.h"
#include "web/TimeRoute.h"

namespace cr::hub::fuzz {
namespace {

namespace fs = std::filesystem;

const char* const kMail = "fuzz@example.com";
const char* const kPassword = "fuzz-password";
const fs::path kContent = fs::path(CASEROLL_SOURCE_DIR) / "content";

fs::path FreshDir() {
    // `dir` is the first member declared, so libsodium is started before Settings() makes a key or
    // a password is hashed.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    fs::path dir = fs::temp_directory_path() / ("caseroll-fuzz-hub-" + std::to_string(::getpid()));
    // A killed process leaves its folder behind, and a later one may get the same id.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

HubSettings Settings() {
    HubSettings settings;
    settings.codeKey = Secrets::NewKey();
    settings.clock = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    return settings;
}

AdSettings Ads() {
    AdSettings settings;
    settings.appKeys.insert(std::string(48, 'a'));
    return settings;
}

HouseAdMaker AdMaker() {
    HouseAdMaker maker;
    maker.Load(kContent.string());
    return maker;
}

}  // namespace

FuzzHub& FuzzHub::Get() {
    static FuzzHub parts;
    return parts;
}

FuzzHub::FuzzHub()
    : dir(FreshDir()),
      store(OpenStore("sqlite:" + (dir / "hub.sqlite").string())),
      mailer(dir / "outbox"),
      badges(BadgeBook::Load((kContent / "badges.json").string())),
      settings(Settings()),
      hub({*store, hasher, mailer, badges, online, settings}),
      promoCodes(*store),
      ads(Ads(), AdMaker()) {
    // The handler keeps `this`, so the object must stay at one address, as the static in Get()
    // does.
    routes.Add("POST", "/hub/negotiate",
               [this](const HttpRequest& request) { return negotiations.Negotiate(request); });
    AddTimeRoute(routes, settings.clock);
    AddPromoRoute(routes, promoCodes, settings.clock, settings.codeKey);
    AddSkinRoutes(routes, kContent / "catalogue.json", dir / "skins");
    AddAdRoutes(routes, ads);
    store->CreatePromo({0, "FUZZ", 5, 1000000, 0});
    // A confirmed moderator the seeds log in as, so that inputs reach what needs a login.
    int id = 0;
    // Sets `id` for MarkConfirmed; SetRank goes by the mail address instead.
    store->CreateAccount({kMail, "fuzzer", "fuzzer", hasher.Hash(kPassword)}, id);
    store->MarkConfirmed(id);
    store->SetRank(kMail, Rank::Moderator, 1);
}

FuzzHub::~FuzzHub() {
    std::error_code ignored;
    // With an error code, a failed removal does not throw out of the destructor.
    fs::remove_all(dir, ignored);
}

}  // namespace cr::hub::fuzz
