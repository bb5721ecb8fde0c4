/*
 * Checks the number rules of the contracts and craft mini-games: which sums are accepted, which
 * catalogue items fall into a draw, how a chance is worked out and how results are worded. The
 * functions are called directly with plain values, without a scene or services, so the tests share
 * nothing and can run in any order. The rows sit close to the limits, where a changed comparison
 * shows first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "items/Items.h"
#include "minigames/ContractsRules.h"
#include "minigames/CraftRules.h"

namespace cr {
namespace {

TEST(ContractsRulesTest, SumsAreBoundedAboveFiveUpToTwoThousandFiveHundred) {
    // 1 + 2 + 2 is exactly 5 in float, so this row shows that 5 itself is refused while the next
    // float above it passes. The upper limit is inclusive: 2500 passes and 2500.01 does not.
    const float fromCards = 1.f + 2.f + 2.f;
    struct Row {
        float amount;
        bool accepted;
    } rows[] = {
        {fromCards, false}, {std::nextafter(5.f, 10.f), true},
        {2500.f, true},     {2500.01f, false},
        {0, false},         {-10, false},
    };
    for (auto& row : rows)
        EXPECT_EQ(contracts::SumAccepted(row.amount), row.accepted) << row.amount;
}

// The rows hold both edges: 0 to 500 are the 501 winning values, 501 to 999 the other 499.
TEST(ContractsRulesTest, TheDrawPicksTheUpperWindowFor501OfA1000) {
    struct Row {
        int r;
        bool upper;
    } rows[] = {{0, true}, {500, true}, {501, false}, {999, false}};
    for (auto& row : rows) EXPECT_EQ(contracts::UpperWindow(row.r), row.upper) << row.r;
}

TEST(ContractsRulesTest, WindowsSplitAtTheSumAndExcludeHalfOfIt) {
    Items items;
    // For a sum of 10 the upper window runs from above 10 to 15, the lower from above 5 to 10. So
    // 5, 15.01 and 4 land in neither, and both items priced 10 are kept.
    for (float price : {10.f, 15.f, 5.f, 12.f, 7.5f, 15.01f, 4.f, 10.f})
        items.item.push_back({"", "", "", price, {}, {}});
    std::vector<int> upper, lower;
    contracts::AppendWindow(items, 10, true, upper);
    contracts::AppendWindow(items, 10, false, lower);
    EXPECT_EQ(upper, (std::vector<int>{1, 3})) << "1.5 S is in, S is not";
    EXPECT_EQ(lower, (std::vector<int>{0, 4, 7})) << "S is in, 0.5 S is not";

    // The vector is not cleared first, so a second call takes it from 2 entries to 4.
    contracts::AppendWindow(items, 10, true, upper);
    EXPECT_EQ(upper.size(), 4u) << "appends in catalogue order";
}

TEST(ContractsRulesTest, SumTextInBothLanguages) {
    EXPECT_EQ(contracts::SumText(false, 12.5f), "contract amount: 12.5 $");
    EXPECT_EQ(contracts::SumText(true, 0), "сумма контракта: 0 $");
    // The float sum is not exactly 0.3, yet the text must show no stray digits.
    EXPECT_EQ(contracts::SumText(false, 0.1f + 0.2f), "contract amount: 0.3 $");
}

TEST(CraftRulesTest, ChanceIsTheSumAgainstTheTargetCappedAtSixty) {
    struct Row {
        float sum, target;
        float chance;
        const char* shown;
        // The draw counts in hundredths of a percent: 7 of 30 gives 23.33333, so 2333 wins and
        // 2334 loses. Even a chance of 0 wins on r = 0, and a target of 0 gives the cap of 60.
        int lastWinningR;  // the highest r that succeeds
    } rows[] = {
        {50, 100, 50, "50", 5000},
        {300, 200, 60, "60", 6000},
        {1.f + 1.f + 1.f + 2.f + 2.f, 30, 23.33333f, "23.33333", 2333},
        {0, 100, 0, "0", 0},
        {5, 0, 60, "60", 6000},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.shown);
        const float chance = craft::Chance(row.sum, row.target);
        EXPECT_FLOAT_EQ(chance, row.chance);
        EXPECT_EQ(craft::ChanceText(false, chance),
                  std::string("chance to get the item: ") + row.shown + "%");
        EXPECT_TRUE(craft::Succeeds(chance, row.lastWinningR));
        EXPECT_FALSE(craft::Succeeds(chance, row.lastWinningR + 1));
    }
}

TEST(CraftRulesTest, TextsOfBothLanguagesKeepTheirOwnWording) {
    EXPECT_EQ(craft::ChanceText(true, 0), "шанс получить предмет: 0%");
    // The comparison is exact: the opening text differs from the computed one by a letter in
    // Russian and by a space before the percent sign in English.
    EXPECT_EQ(craft::OpeningChanceText(true), "шанс получить придмет: 0%");
    EXPECT_EQ(craft::OpeningChanceText(false), "chance to get the item: 0 %");
    EXPECT_EQ(craft::TargetPriceText(false, 2814), "pricent item: 2814 $");
    EXPECT_EQ(craft::TargetPriceText(true, 0.62f), "цена предмета: 0.62 $");
}

}  // namespace
}  // namespace cr
