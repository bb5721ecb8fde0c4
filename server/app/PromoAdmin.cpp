/*
 * Parses the promo subcommands, then makes a code or lists the existing ones through PromoCodes,
 * on the store that OperatorStore picks. Bad arguments are answered before that store is opened.
 * An exception from the store work ends as one line on standard error and exit code 1.
 */
#include "app/PromoAdmin.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>

#include "app/HubService.h"
#include "store/Store.h"
#include "web/PromoCodes.h"

namespace cr::hub {

int RunPromoAdmin(int argc, char** argv) {
    CLI::App app{"caseroll-hub promo: make and list promo codes"};
    // Without a subcommand parsing fails, and CLI11_PARSE returns from this function with the
    // error's exit code.
    app.require_subcommand(1);
    std::string store, dataDir;
    app.add_option("--store", store,
                   "sqlite:PATH or postgresql://... (default: hub.sqlite in the data folder)");
    app.add_option("--data-dir", dataDir, "The hub's data folder");
    PromoCodes::Code code;
    int days = 0;
    auto* add = app.add_subcommand("add", "Make a code");
    add->add_option("code", code.code, "The code (letters, digits, '-', '_'; up to 32)")
        ->required();
    add->add_option("amount", code.amount, "Coins it grants")
        ->required()
        ->check(CLI::Range(1, 1000000));
    add->add_option("quantity", code.quantity, "How many times it can be redeemed")
        ->required()
        ->check(CLI::Range(1, 100000000));
    add->add_option("--days", days, "Valid for this many days (default: no end)")
        ->check(CLI::Range(0, 36500));
    auto* list = app.add_subcommand("list", "Show every code");
    CLI11_PARSE(app, argc, argv);

    // list takes no code, so a failed check matters only for add.
    if (!PromoCodes::Normalize(code.code) && add->parsed()) {
        std::fprintf(stderr, "code: 1 to 32 letters A-Z, digits, '-' or '_'\n");
        return 2;
    }
    try {
        PromoCodes codes(OperatorStore(store, dataDir));
        if (add->parsed()) {
            // Without --days, or with 0, expires keeps its default. The days are widened before
            // multiplying, because 36500 * 86400 = 3153600000 does not fit in a 32-bit int.
            if (days > 0) {
                const auto now = std::chrono::system_clock::now().time_since_epoch();
                code.expires = std::chrono::duration_cast<std::chrono::seconds>(now).count() +
                               std::int64_t{days} * 86400;
            }
            // A false result means the code is taken, which gives exit code 1 and not the 2 of a
            // malformed code.
            if (!codes.Create(code)) {
                std::fprintf(stderr, "%s exists already\n", code.code.c_str());
                return 1;
            }
            std::printf("%s: %d coins, %d redemptions\n", code.code.c_str(), code.amount,
                        code.quantity);
        } else if (list->parsed()) {
            for (const auto& c : codes.List())
                std::printf("%s\t%d coins\t%d left\texpires %lld\n", c.code.c_str(), c.amount,
                            c.quantity, static_cast<long long>(c.expires));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace cr::hub
