#pragma once

#include <array>
#include <vector>

namespace cr {

// The five roll groups of a case: the cheaper a skin is against the case, the lower its group
// and the more of the strip's cells its group fills.
inline constexpr int kRollGroupCount = 5;

// The group (1..5) of a skin priced `skinPrice` in a case priced `casePrice`, by the ratio
// skinPrice / casePrice: at most 1, 2, 4, 10, or above 10. 0 when the ratio cannot be compared
// (a free skin in a free case): such a skin is shown but never drawn.
int RollGroupOf(float skinPrice, float casePrice);

// The group that a draw r of 0..999 selects: 651, 170, 100, 73 and 6 of the 1000 draws.
int RollGroupOfDraw(int r);

// The first non-empty group from `group` down to group 2; group 1 is taken as it is, so an empty
// expensive group hands its whole share to the next cheaper one.
int FallBackGroup(int group, const std::array<const std::vector<int>*, kRollGroupCount>& groups);

}  // namespace cr
