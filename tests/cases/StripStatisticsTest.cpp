// Many seeded rolls of the real case panel: how often each roll group fills a cell, and which
// cells of the strip the prize lands on.
#include <cmath>
#include <iostream>
#include <map>

#include "cases/CaseCards.h"
#include "cases/CaseFixture.h"
#include "cases/CasesScene.h"
#include "cases/OpenCase.h"
#include "cases/ScrollScript.h"
#include "items/Drop.h"

namespace cr {
namespace {

class StripStatisticsTest : public testing::CaseSceneTest {
protected:
    StripStatisticsTest() : roll(BuildCasePanel(scene.root())) {
        scene.SetLayoutUnitsPerWorldUnit(kLayoutUnitsPerWorldUnit);
        services->random.Seed(20261223);
        Frame();
        roll.gameObject().SetActive(true);
        roll.sp->SetActive(true);  // the strip wakes once
        roll.sp->SetActive(false);
        coins->CoinsSave(1e6f);
    }
    // One skin per group, or none for the groups listed as empty.
    void Prepare(std::vector<int> emptyGroups = {}) {
        roll.pricentCase = 1;
        float prices[] = {0.5f, 1.5f, 3, 8, 20};
        for (int g = 1; g <= kRollGroupCount; ++g)
            if (std::find(emptyGroups.begin(), emptyGroups.end(), g) == emptyGroups.end())
                roll.Group(g) = {Skin(prices[g - 1])};
    }
    GameObject& Lenta() const { return *roll.gameObject().Find("Roll/Lenta"); }
    // Rolls without waiting for the strip; counts the cells drawn from each group.
    std::map<std::string, long> CountCells(int rolls) {
        std::map<std::string, long> cells;
        for (int i = 0; i < rolls; ++i) {
            roll.simulateCases();
            for (auto& cell : Lenta().children())
                ++cells[cell.GetComponent<Drop>()->itemsGroupName];
            roll.CloseResult();
            scene.FlushDestroyed();
        }
        return cells;
    }
    // Rolls and waits for the prize; returns its cell index. `nextMotion` is drawn as the strip
    // resets for the next roll.
    int RollToPrize(std::vector<double> nextMotion = {}) {
        roll.simulateCases();
        FramesUntil([&] { return !roll.open; }, 60 * 10);
        EXPECT_FALSE(roll.open) << "the strip always stops on a cell";
        int index = roll.winObjectCell() ? std::stoi(roll.winObjectCell()->name().substr(4)) : -1;
        services->random.Script(nextMotion);
        roll.SellEndSaveDrop(true);
        return index;
    }
    // Checks each group's share of `total` cells within four standard deviations.
    static void ExpectShares(const std::map<std::string, long>& cells, long total,
                             const std::map<std::string, double>& expected) {
        for (auto& [group, p] : expected) {
            double share = static_cast<double>(cells.count(group) ? cells.at(group) : 0) /
                           static_cast<double>(total);
            double tolerance = 4 * std::sqrt(p * (1 - p) / static_cast<double>(total));
            std::cout << group << ": " << share * 100 << " % (expected " << p * 100 << " ± "
                      << tolerance * 100 << ")\n";
            EXPECT_NEAR(share, p, tolerance) << group;
        }
    }

    OpenCase& roll;
};

TEST_F(StripStatisticsTest, GroupsFillTheStripAt651_170_100_73_6PerThousand) {
    Prepare();
    constexpr int kRolls = 5000;
    ExpectShares(CountCells(kRolls), kRolls * 70L,
                 {{"idItemsGroupOne", 0.651},
                  {"idItemsGroupTwo", 0.170},
                  {"idItemsGroupThree", 0.100},
                  {"idItemsGroupFour", 0.073},
                  {"idItemsGroupFive", 0.006}});
}

TEST_F(StripStatisticsTest, WithGroupTwoEmptyGroupOneTakes821PerThousand) {
    Prepare({2});
    constexpr int kRolls = 2000;
    auto cells = CountCells(kRolls);
    EXPECT_EQ(cells.count("idItemsGroupTwo"), 0u);
    ExpectShares(cells, kRolls * 70L, {{"idItemsGroupOne", 0.821}, {"idItemsGroupThree", 0.100}});
}

// The strip must stand under the arrow over the whole motion budget, and the prize must be one
// of the middle cells.
TEST_F(StripStatisticsTest, PrizesLandOnTheMiddleCells) {
    Prepare();
    // The shortest and the longest motion first: 35.0 and 60.2 world units.
    services->random.Script({-14, 2.8});
    roll.sp->SetActive(true);
    roll.sp->SetActive(false);
    EXPECT_EQ(RollToPrize({-17, 2.4}), 26);
    EXPECT_EQ(RollToPrize(), 44);

    std::map<int, int> landed;
    for (int i = 0; i < 200; ++i) ++landed[RollToPrize()];
    std::cout << "prize cells over 200 seeded rolls:";
    for (auto [cell, count] : landed) std::cout << ' ' << cell << ':' << count;
    std::cout << '\n';
    EXPECT_GE(landed.begin()->first, 26);
    EXPECT_LE(landed.rbegin()->first, 44);
}

}  // namespace
}  // namespace cr
