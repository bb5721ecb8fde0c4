#pragma once

#include <string>
#include <vector>

namespace cr {

class Coins;
struct MenuShell;

struct DailyRewardSetup {
    std::string rewardsPath;  // content/daily_rewards.json: the coins of each day of the cycle
    std::string serverUri;    // the time service
};

// Coins of each day of the cycle, from the content file; an error text naming the file, or empty.
std::string LoadDailyRewards(const std::string& path, std::vector<int>& days);

// The daily reward object with its two components, the day row that shows a granted day and
// the notice for the other outcomes; each day event pays that day's coins into `coins`.
std::string BuildDailyReward(MenuShell& shell, Coins& coins, const DailyRewardSetup& setup);

}  // namespace cr
