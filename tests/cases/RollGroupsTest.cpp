#include <gtest/gtest.h>

#include <limits>

#include "cases/RollGroups.h"

namespace cr {
namespace {

TEST(RollGroupsTest, PriceRatioPicksTheGroupAtEveryBorder) {
    struct Row {
        float skin, box;
        int group;
    } rows[] = {
        {0, 1, 1},     {1, 1, 1},  // at most the case price
        {1.01f, 1, 2}, {2, 1, 2},  // exactly twice: still group 2
        {5, 2.5f, 2},  {2.01f, 1, 3},  {4, 1, 3},
        {4.01f, 1, 4}, {10, 1, 4},     {50, 5, 4},  // exactly ten times: group 4
        {10.5f, 1, 5}, {10.01f, 1, 5}, {1, 0, 5},   // any skin of a free case is a top prize
        {0, 0, 0},                                  // a free skin in a free case cannot be compared
    };
    for (auto& row : rows)
        EXPECT_EQ(RollGroupOf(row.skin, row.box), row.group) << row.skin << " / " << row.box;
    EXPECT_EQ(RollGroupOf(std::numeric_limits<float>::quiet_NaN(), 1), 0);
}

TEST(RollGroupsTest, ThousandDrawsSplit651_170_100_73_6) {
    struct Row {
        int r, group;
    } rows[] = {{0, 1},   {650, 1}, {651, 2}, {820, 2}, {821, 3},
                {920, 3}, {921, 4}, {993, 4}, {994, 5}, {999, 5}};
    for (auto& row : rows) EXPECT_EQ(RollGroupOfDraw(row.r), row.group) << row.r;
    int counts[6] = {};
    for (int r = 0; r < 1000; ++r) ++counts[RollGroupOfDraw(r)];
    EXPECT_EQ(counts[1], 651);
    EXPECT_EQ(counts[2], 170);
    EXPECT_EQ(counts[3], 100);
    EXPECT_EQ(counts[4], 73);
    EXPECT_EQ(counts[5], 6);
}

TEST(RollGroupsTest, EmptyGroupsFallDownToTheNextCheaperOne) {
    std::vector<int> one{1}, two{2}, three{3}, four{4}, empty;
    struct Row {
        std::array<const std::vector<int>*, kRollGroupCount> groups;
        int picked, used;
    } rows[] = {
        {{&one, &two, &three, &four, &empty}, 5, 4},
        {{&one, &two, &three, &empty, &empty}, 5, 3},
        {{&one, &empty, &empty, &empty, &empty}, 5, 1},
        {{&one, &empty, &three, &four, &empty}, 2, 1},
        {{&one, &empty, &three, &four, &empty}, 3, 3},     // only ever moves down
        {{&empty, &empty, &empty, &empty, &empty}, 3, 1},  // group 1 is taken as it is
    };
    for (auto& row : rows) EXPECT_EQ(FallBackGroup(row.picked, row.groups), row.used) << row.picked;
}

}  // namespace
}  // namespace cr
