#include "cases/RollGroups.h"

namespace cr {

int RollGroupOf(float skinPrice, float casePrice) {
    float ratio = skinPrice / casePrice;
    // In the table's order; a ratio that is not a number fails every test.
    if (ratio <= 1) return 1;
    if (ratio > 1 && ratio <= 2) return 2;
    if (ratio > 2 && ratio <= 4) return 3;
    if (ratio > 4 && ratio <= 10) return 4;
    if (ratio > 10) return 5;
    return 0;
}

int RollGroupOfDraw(int r) {
    if (r <= 650) return 1;
    if (r <= 820) return 2;
    if (r <= 920) return 3;
    if (r <= 993) return 4;
    return 5;
}

int FallBackGroup(int group, const std::array<const std::vector<int>*, kRollGroupCount>& groups) {
    while (group > 1 && groups[static_cast<std::size_t>(group - 1)]->empty()) --group;
    return group;
}

}  // namespace cr
