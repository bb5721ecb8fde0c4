// The odds a case panel shows: worked out by hand for small cases, and checked against many
// seeded rolls of the real strip.
#include <cmath>
#include <map>

#include "cases/CaseCards.h"
#include "cases/CaseFixture.h"
#include "cases/CaseOdds.h"
#include "cases/CaseOddsPanel.h"
#include "cases/CasesScene.h"
#include "cases/OpenCase.h"
#include "items/Drop.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"

namespace cr {
namespace {

class CaseOddsTest : public testing::CaseSceneTest {
protected:
    double ChanceOf(const CaseOdds& odds, int id) const {
        for (const SkinOdds& skin : odds.skins)
            if (skin.id == id) return skin.chance;
        return -1;
    }
};

TEST_F(CaseOddsTest, GroupSharesSplitEvenlyAndDuplicatesCountTwice) {
    // A case of price 1: two group-1 skins, one of them listed twice; one skin in group 3.
    const int cheap = Skin(0.5f, 1), cheaper = Skin(0.2f, 1), mid = Skin(3, 3);
    CaseOdds odds = ComputeCaseOdds({cheap, cheaper, cheap, mid}, *items, 1);
    // Groups 2 is empty: its 170 draws fall to group 1 (821); groups 4 and 5 fall to 3 (179).
    EXPECT_NEAR(ChanceOf(odds, cheap), 0.821 * 2 / 3, 1e-12);
    EXPECT_NEAR(ChanceOf(odds, cheaper), 0.821 / 3, 1e-12);
    EXPECT_NEAR(ChanceOf(odds, mid), 0.179, 1e-12);
    EXPECT_NEAR(odds.byRarity[1], 0.821, 1e-12);
    EXPECT_NEAR(odds.byRarity[3], 0.179, 1e-12);
    EXPECT_NEAR(odds.expectedValue, 0.821 * 2 / 3 * 0.5 + 0.821 / 3 * 0.2 + 0.179 * 3, 1e-6);
    ASSERT_EQ(odds.skins.size(), 3u);
    EXPECT_EQ(odds.skins[0].id, mid) << "rarest first";
    EXPECT_EQ(odds.skins[1].id, cheap) << "then the dearer of one rarity";
}

TEST_F(CaseOddsTest, EveryGroupFilledTakesTheTable) {
    const int g1 = Skin(0.5f), g2 = Skin(1.5f, 2), g3 = Skin(3, 3), g4 = Skin(8, 4),
              g5 = Skin(20, 5);
    CaseOdds odds = ComputeCaseOdds({g5, g4, g3, g2, g1}, *items, 1);
    EXPECT_NEAR(ChanceOf(odds, g1), 0.651, 1e-12);
    EXPECT_NEAR(ChanceOf(odds, g2), 0.170, 1e-12);
    EXPECT_NEAR(ChanceOf(odds, g3), 0.100, 1e-12);
    EXPECT_NEAR(ChanceOf(odds, g4), 0.073, 1e-12);
    EXPECT_NEAR(ChanceOf(odds, g5), 0.006, 1e-12);
    double total = 0;
    for (const SkinOdds& skin : odds.skins) total += skin.chance;
    EXPECT_NEAR(total, 1, 1e-12);
}

TEST_F(CaseOddsTest, UnknownIdsAndCasesThatCannotOpenGiveNoOdds) {
    const int dear = Skin(5, 4);
    EXPECT_TRUE(ComputeCaseOdds({dear}, *items, 1).skins.empty())
        << "nothing priced under the case";
    const int cheap = Skin(0.5f);
    CaseOdds odds = ComputeCaseOdds({cheap, 100000, -1}, *items, 1);
    ASSERT_EQ(odds.skins.size(), 1u);
    EXPECT_NEAR(odds.skins[0].chance, 1, 1e-12);
}

TEST_F(CaseOddsTest, TheCasePanelListsTheOddsUnderEachRarityWithItsTotal) {
    OpenCase& roll = BuildCasePanel(scene.root());
    Frame();
    roll.pricentCase = 1;
    const int blue = Skin(0.5f, 1, "Plain"), red = Skin(3, 4, "Rare"), red2 = Skin(8, 4, "Rarer");
    for (int id : {blue, red, red2})
        roll.Group(RollGroupOf(items->item[static_cast<std::size_t>(id)].itemsPricent, 1))
            .push_back(id);
    roll.gameObject().SetActive(true);
    ASSERT_TRUE(roll.gameObject().Find("Case/Odds")->GetComponent<Button>()->Click());
    Frame();

    GameObject* panel = roll.gameObject().Find("PanelOdds");
    ASSERT_TRUE(panel && panel->activeSelf());
    std::vector<std::string> rows;
    for (GameObject& row : panel->Find("Panel/Viewport/Rows")->children())
        rows.push_back(row.name() + " " + row.FindChild("Name")->GetComponent<Text>()->text() +
                       " " + row.FindChild("Chance")->GetComponent<Text>()->text());
    // Groups 3 and 4 (17.9 %, the empty 2's share going to 1) and 2 and 5 fall back.
    const std::vector<std::string> expected = {
        "Rarity4 Red 17.90 %", "Skin" + std::to_string(red2) + " Rarer 7.90 %",
        "Skin" + std::to_string(red) + " Rare 10.00 %", "Rarity1 Blue 82.10 %",
        "Skin" + std::to_string(blue) + " Plain 82.10 %"};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(panel->Find("Panel/Summary")->GetComponent<Text>()->text(),
              "Average prize: 1.34 $ of 1 $ (134.25 %)");
}

// Every cell of the strip is drawn alike, so the share of each skin over many cells of the real
// strip must match its chance of being the prize.
TEST_F(CaseOddsTest, AgreesWithManySeededRollsOfTheStrip) {
    OpenCase& roll = BuildCasePanel(scene.root());
    scene.SetLayoutUnitsPerWorldUnit(kLayoutUnitsPerWorldUnit);
    services->random.Seed(20261224);
    Frame();
    roll.gameObject().SetActive(true);
    roll.sp->SetActive(true);
    roll.sp->SetActive(false);
    coins->CoinsSave(1e6f);

    roll.pricentCase = 2;
    const int twice = Skin(1.2f, 1, "Twice");
    const std::vector<int> listed = {Skin(0.3f), Skin(1.2f), twice,
                                     twice,  // one skin listed twice
                                     Skin(3, 2), Skin(9, 4), Skin(30, 5)};
    for (int id : listed)
        roll.Group(RollGroupOf(items->item[static_cast<std::size_t>(id)].itemsPricent, 2))
            .push_back(id);
    CaseOdds odds = ComputeCaseOdds(listed, *items, 2);

    constexpr int kRolls = 4000;
    std::map<int, long> cells;
    for (int i = 0; i < kRolls; ++i) {
        roll.simulateCases();
        for (auto& cell : roll.gameObject().Find("Roll/Lenta")->children())
            ++cells[cell.GetComponent<Drop>()->idItems];
        roll.CloseResult();
        scene.FlushDestroyed();
    }
    const double total = kRolls * 70.0;
    ASSERT_EQ(odds.skins.size(), listed.size() - 1);
    for (const SkinOdds& skin : odds.skins) {
        const double share = static_cast<double>(cells[skin.id]) / total;
        // Four binomial standard deviations of the cell count.
        const double tolerance = 4 * std::sqrt(skin.chance * (1 - skin.chance) / total);
        EXPECT_NEAR(share, skin.chance, tolerance) << "skin " << skin.id;
    }
}

}  // namespace
}  // namespace cr
