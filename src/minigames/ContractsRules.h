#pragma once

#include <string>
#include <vector>

namespace cr {

class Items;

// The arithmetic of a contract, all in single precision as the game has always done it.
namespace contracts {

constexpr int kMinimumSkins = 3;

// A contract's sum must lie above 5 and at most 2500.
bool SumAccepted(float amount);
// The draw r (0 to 999) picks the upper window for 0 to 500, the lower one for 501 to 999.
bool UpperWindow(int r);
// Appends, in catalogue order, the ids of the skins priced inside the window: above the sum up
// to one and a half times it (upper), or above half the sum up to the sum itself (lower).
void AppendWindow(const Items& items, float amount, bool upper, std::vector<int>& candidates);
// "contract amount: 12.5 $" or its Russian form.
std::string SumText(bool russian, float amount);

}  // namespace contracts
}  // namespace cr
