#pragma once

#include <array>
#include <vector>

namespace cr {

class Items;

// One skin of a case and its chance of being the prize of one opening.
struct SkinOdds {
    int id = 0;      // catalogue id
    int group = 0;   // its roll group
    int rarity = 0;  // 1 Blue .. 5 Amber
    float price = 0;
    double chance = 0;
};

// What one opening of a case gives. Every cell of the strip is drawn alike, so the prize cell's
// chances are any cell's: each group's share of the 1000 draws (an empty group's share fallen
// back to the next cheaper one), split evenly among the group's entries, so a skin listed twice
// counts twice.
struct CaseOdds {
    std::vector<SkinOdds> skins;       // one per distinct skin, rarest first, then dearest
    std::array<double, 6> byRarity{};  // chance of each rarity 1..5 (index 0: none)
    double expectedValue = 0;          // mean price of the prize
};

// The odds of the case priced `casePrice` holding `itemsCase` (catalogue ids, as the case lists
// them). Ids outside the catalogue and skins of no group are left out, as the strip leaves them.
CaseOdds ComputeCaseOdds(const std::vector<int>& itemsCase, const Items& catalogue,
                         float casePrice);

}  // namespace cr
