#pragma once

namespace cr {

// What unlocks a badge, carried as its integer value.
enum class Requirements : int {
    DefaultNull = 0,
    OpenCases = 1,
    BettingRoulette = 2,
    CreatedContracts = 3,
    CreatedCraft = 4,
    TimeInGame = 5,
    Level = 6,
};

}  // namespace cr
