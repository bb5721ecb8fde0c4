#pragma once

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

}  // namespace cr
