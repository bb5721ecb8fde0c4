#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "store/AccountRow.h"

namespace cr::hub {

class Store;

// `caseroll-hub rank [--data-dir DIR | --store URL] grant|revoke MAIL RANK [--until TIME |
// --days N]`: an operator's rank changes in the store, also while a hub serves from it. Ranks
// live only in the store; no client can change them. Returns the exit code.
int RunRankCommand(int argc, char** argv);

// Sets one rank of the account with this address and prints what was done; false (and a line
// on standard error) when no account has it. `until` is the end of a VIP or super-VIP rank.
bool ChangeRank(Store& store, const std::string& mail, Rank rank, bool grant,
                std::int64_t until = 0);

// "moderator", "vip", "supervip", "admin".
std::optional<Rank> ParseRank(const std::string& name);
// Unix seconds, or a UTC date and time: YYYY-MM-DD, YYYY-MM-DDTHH:MM[:SS][Z].
std::optional<std::int64_t> ParseUntil(const std::string& text);

}  // namespace cr::hub
