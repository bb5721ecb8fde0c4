#pragma once

#include <array>

namespace cr {

// The counters of a user's profile.
struct IUserStatistick {
    int OpenCases = 0;
    int BettingRoulette = 0;
    int CreatedContracts = 0;
    int CreatedCraft = 0;
    int CreatedCase = 0;
    int TimeInGame = 0;
    int AchievementsReceived = 0;
};

// Each counter once: its record key, the hub store's column for it and its field. The records,
// the hub's store and the hub's User builder all walk this table.
struct StatistickCounter {
    const char* key;
    const char* column;
    int IUserStatistick::*field;
};

inline constexpr std::array<StatistickCounter, 7> kStatistickCounters{{
    {"OpenCases", "open_cases", &IUserStatistick::OpenCases},
    {"BettingRoulette", "betting_roulette", &IUserStatistick::BettingRoulette},
    {"CreatedContracts", "created_contracts", &IUserStatistick::CreatedContracts},
    {"CreatedCraft", "created_craft", &IUserStatistick::CreatedCraft},
    {"CreatedCase", "created_case", &IUserStatistick::CreatedCase},
    {"TimeInGame", "time_in_game", &IUserStatistick::TimeInGame},
    {"AchievementsReceived", "achievements", &IUserStatistick::AchievementsReceived},
}};

}  // namespace cr
