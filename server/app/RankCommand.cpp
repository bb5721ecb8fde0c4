/*
 * Changes one rank of one account in the store from the command line. RunRankCommand parses the
 * words, turns the rank name and the end time into values with ParseRank and ParseUntil, and only
 * then opens the store and calls ChangeRank, so bad arguments never touch it. A bad rank or time
 * gives exit code 2; an unknown account or a store exception gives 1.
 */
#include "app/RankCommand.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "app/HubService.h"
#include "hub/AccountRules.h"
#include "store/OpenStore.h"

namespace cr::hub {
namespace {

// Divides the ranks by what the store is given for them: an end time for these two, a plain 1 for
// the others.
bool HasEnd(Rank rank) {
    return rank == Rank::Vip || rank == Rank::SuperVip;
}

const char* NameOf(Rank rank) {
    switch (rank) {
        case Rank::Moderator:
            return "moderator";
        case Rank::Vip:
            return "vip";
        case Rank::SuperVip:
            return "supervip";
        case Rank::Administrator:
            return "admin";
    }
    return "?";
}

std::string UtcText(std::int64_t unix) {
    const std::time_t t = unix;
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::optional<Rank> ParseRank(const std::string& name) {
    // Matching against NameOf keeps parsing and printing on the same spellings. The match is
    // exact, so "VIP" is refused, and a new rank has to be added both here and in NameOf.
    for (Rank rank : {Rank::Moderator, Rank::Vip, Rank::SuperVip, Rank::Administrator})
        if (name == NameOf(rank)) return rank;
    return std::nullopt;
}

std::optional<std::int64_t> ParseUntil(const std::string& text) {
    // Up to 12 digits are Unix seconds, few enough that stoll cannot overflow. A bare "2030" is
    // therefore a moment early in 1970, not a year.
    if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos &&
        text.size() <= 12)
        return std::stoll(text);
    std::tm tm{};
    int consumed = 0;
    // %n stores how many characters were read and does not add to sscanf's result. Asking for
    // exactly 10 forces the zero-padded form: "2030-1-5" yields three numbers but stops at 8.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                    &consumed) != 3 ||
        consumed != 10)
        return std::nullopt;
    std::string rest = text.substr(10);
    // The Z is optional, since the time is read as UTC either way.
    if (!rest.empty() && rest.back() == 'Z') rest.pop_back();
    if (!rest.empty()) {
        int more = 0;
        if (std::sscanf(rest.c_str(), "T%2d:%2d%n", &tm.tm_hour, &tm.tm_min, &more) != 2 ||
            more != 6)
            return std::nullopt;
        rest = rest.substr(6);
        // The size check refuses text after the seconds, which sscanf alone would ignore.
        if (!rest.empty() && (std::sscanf(rest.c_str(), ":%2d%n", &tm.tm_sec, &more) != 1 ||
                              more != 3 || rest.size() != 3))
            return std::nullopt;
    }
    if (tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 ||
        tm.tm_min > 59 || tm.tm_sec > 59)
        return std::nullopt;
    // std::tm counts years from 1900 and months from 0, so 2030-02 becomes 130 and 1.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    const std::tm given = tm;
    // timegm ignores the machine's time zone and rolls a day the month lacks into the next one:
    // 2030-02-30 comes back as 2 March, which the comparison with the copy catches.
    const std::time_t unix = timegm(&tm);
    if (tm.tm_mday != given.tm_mday || tm.tm_mon != given.tm_mon) return std::nullopt;  // 02-30
    return static_cast<std::int64_t>(unix);
}

bool ChangeRank(Store& store, const std::string& given, Rank rank, bool grant, std::int64_t until) {
    const std::string mail = AccountRules::NormaliseMail(AccountRules::Trim(given));
    // Zero takes any rank away. Otherwise a rank with an end stores that end and the others store
    // 1, so `until` has no effect on them.
    const std::int64_t value = !grant ? 0 : HasEnd(rank) ? until : 1;
    if (!store.SetRank(mail, rank, value)) {
        std::fprintf(stderr, "%s: no such account\n", mail.c_str());
        return false;
    }
    if (grant && HasEnd(rank)) {
        std::printf("%s: %s rank granted until %s\n", mail.c_str(), NameOf(rank),
                    UtcText(until).c_str());
    } else {
        std::printf("%s: %s rank %s\n", mail.c_str(), NameOf(rank), grant ? "granted" : "taken");
    }
    return true;
}

int RunRankCommand(int argc, char** argv) {
    CLI::App app{"caseroll-hub rank: grant or take a player's rank in the hub's store"};
    app.require_subcommand(1);
    app.fallthrough();  // --store and --data-dir also after the subcommand's words
    std::string store, dataDir;
    app.add_option("--store", store, "sqlite:PATH (default: hub.sqlite in the data folder)");
    app.add_option("--data-dir", dataDir, "The hub's data folder");
    std::string mail, rankName, until;
    int days = 0;
    auto* grant = app.add_subcommand("grant", "Give a rank");
    auto* revoke = app.add_subcommand("revoke", "Take a rank");
    // Both subcommands write to the same variables; only one of them can be parsed in a run.
    for (auto* command : {grant, revoke}) {
        command->add_option("mail", mail, "The account's address")->required();
        command->add_option("rank", rankName, "moderator, vip, supervip or admin")->required();
    }
    auto* untilOption = grant->add_option(
        "--until", until, "vip, supervip: the end, Unix seconds or YYYY-MM-DD[THH:MM[:SS]Z] (UTC)");
    // Giving both options is a parse error, so further down days > 0 is enough to tell which one
    // was used.
    grant->add_option("--days", days, "vip, supervip: lasts this many days from now")
        ->check(CLI::Range(1, 36500))
        ->excludes(untilOption);
    CLI11_PARSE(app, argc, argv);

    auto rank = ParseRank(rankName);
    if (!rank) {
        std::fprintf(stderr, "rank: expected moderator, vip, supervip or admin\n");
        return 2;
    }
    std::int64_t end = 0;
    if (grant->parsed() && HasEnd(*rank)) {
        // With neither option `until` is empty and ParseUntil returns nothing, so the message
        // below covers a missing time as well as a malformed one.
        auto parsed = days > 0
                          ? std::optional<std::int64_t>(NowSeconds() + std::int64_t{days} * 86400)
                          : ParseUntil(until);
        if (!parsed) {
            std::fprintf(stderr,
                         "%s needs --days N or --until TIME (Unix seconds or "
                         "YYYY-MM-DD[THH:MM[:SS]Z])\n",
                         NameOf(*rank));
            return 2;
        }
        end = *parsed;
        // Only --until can get here with a past time, as --days is at least 1. A date alone means
        // midnight UTC, so today's date is refused.
        if (end <= NowSeconds()) {
            std::fprintf(stderr, "--until %s is already past\n", until.c_str());
            return 2;
        }
    } else if (days > 0 || !until.empty()) {
        std::fprintf(stderr, "--until and --days are for vip and supervip only\n");
        return 2;
    }
    try {
        auto opened = OpenStore(OperatorStore(store, dataDir));
        return ChangeRank(*opened, mail, *rank, grant->parsed(), end) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

}  // namespace cr::hub
