#pragma once

namespace cr {

// Kind of one statistics event, carried as its integer value.
enum class EnumUpdate : int {
    Case = 0,
    Roulette = 1,
    Craft = 2,
    Contracts = 3,
    TimeInGame = 4,
    Pin = 5,
    Stripe = 6,
};

}  // namespace cr
