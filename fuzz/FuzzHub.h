#pragma once

// The hub's parts for the fuzz targets, assembled as HubService does but without a port: a
// SQLite store in a folder of its own, the shipped badge book and content, the cheapest
// password hashes and mail to an outbox. Made once per process: a fuzzer runs millions of
// inputs through the same hub, as a hub serves millions of records.

#include <filesystem>
#include <memory>

#include "ads/AdService.h"
#include "auth/PasswordHasher.h"
#include "badges/BadgeBook.h"
#include "hub/Hub.h"
#include "hub/HubSettings.h"
#include "hub/OnlineRegistry.h"
#include "mail/OutboxMailer.h"
#include "net/HttpRoutes.h"
#include "net/Negotiations.h"
#include "store/Store.h"
#include "web/PromoCodes.h"

namespace cr::hub::fuzz {

struct FuzzHub {
    static FuzzHub& Get();

    FuzzHub();
    ~FuzzHub();

    std::filesystem::path dir;
    std::unique_ptr<Store> store;
    PasswordHasher hasher{PasswordHasher::Cost::Minimal, 1};
    OutboxMailer mailer;
    BadgeBook badges;
    OnlineRegistry online;
    HubSettings settings;
    Hub hub;
    PromoCodes promoCodes;
    AdService ads;
    Negotiations negotiations;
    // Every HTTP route the hub serves.
    HttpRoutes routes;
};

}  // namespace cr::hub::fuzz
