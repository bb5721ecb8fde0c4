// The luck ledger: what a run of openings leaves in it and in its file, a damaged file, and the
// verdict's interval.
#include <filesystem>
#include <map>

#include "cases/CaseCards.h"
#include "cases/CaseFixture.h"
#include "cases/CaseOdds.h"
#include "cases/CasesScene.h"
#include "cases/ScrollScript.h"
#include "items/Drop.h"
#include "items/LuckLedger.h"
#include "platform/store/AtomicFile.h"

namespace cr {
namespace {

// The ledger file lives in the fixture's data folder, so a test can plant it before the ledger is
// added or read it back afterwards.
class LuckLedgerTest : public testing::CaseSceneTest {
protected:
    std::filesystem::path LedgerFile() const { return dataDir / "Luck.json"; }
};

TEST_F(LuckLedgerTest, ARunOfOpeningsIsCountedAgainstItsChancesAndKeptInTheFile) {
    auto& ledger = camera->AddComponent<LuckLedger>();
    OpenCase& roll = BuildCasePanel(scene.root());
    scene.SetLayoutUnitsPerWorldUnit(kLayoutUnitsPerWorldUnit);
    Frame();
    roll.gameObject().SetActive(true);
    // One skin for each rarity, so a prize's rarity also tells which skin it was. At a case price
    // of 2 they fall in roll groups 1, 1, 2, 4 and 5; group 3 stays empty, and draws that pick it
    // go down to group 2.
    const std::vector<int> contents = {Skin(0.5f, 1), Skin(1.5f, 2), Skin(3, 3), Skin(9, 4),
                                       Skin(30, 5)};
    const CaseOdds odds = ComputeCaseOdds(contents, *items, 2);
    coins->CoinsSave(100);
    services->random.Seed(99);

    constexpr int kOpenings = 12;
    std::map<int, int> prizesByRarity;
    double won = 0, best = 0;
    for (int i = 0; i < kOpenings; ++i) {
        roll.pricentCase = 2;
        for (int id : contents)
            roll.Group(RollGroupOf(items->item[static_cast<std::size_t>(id)].itemsPricent, 2))
                .push_back(id);
        roll.simulateCases();
        // Skip cuts the strip's run short, so five frames are enough for the prize to be handed
        // over.
        roll.gameObject().Find("Roll/Lenta")->GetComponent<ScrollScript>()->Skip();
        FramesUntil([&] { return !roll.open; }, 5);
        ASSERT_FALSE(roll.open);
        // The winning cell is read while the strip still holds it; hiding the panel below clears
        // the cells.
        const auto& prize = items->item[static_cast<std::size_t>(
            roll.winObjectCell()->GetComponent<Drop>()->idItems)];
        ++prizesByRarity[static_cast<int>(prize.color)];
        won += static_cast<double>(prize.itemsPricent);
        best = std::max(best, static_cast<double>(prize.itemsPricent));
        roll.CloseResult();
        roll.gameObject().SetActive(false);  // the groups go with the panel
        roll.gameObject().SetActive(true);
        scene.FlushDestroyed();
    }

    const LuckLedger::Book& book = ledger.book();
    EXPECT_EQ(book.casesOpened, kOpenings);
    EXPECT_DOUBLE_EQ(book.games[LuckLedger::kCases].spent, 2.0 * kOpenings);
    EXPECT_NEAR(book.games[LuckLedger::kCases].won, won, 1e-4);
    EXPECT_NEAR(book.bestPrice, best, 1e-6);
    for (int r = 1; r <= LuckLedger::kRarities; ++r) {
        // The book's rarities are indexed from 0 but odds.byRarity by the rarity itself, hence r -
        // 1 here and r below. A rarity that never came up reads as 0 from the map.
        const auto& count = book.rarities[static_cast<std::size_t>(r - 1)];
        EXPECT_EQ(count.got, prizesByRarity[r]) << "rarity " << r;
        EXPECT_NEAR(count.expected, kOpenings * odds.byRarity[static_cast<std::size_t>(r)], 1e-9);
    }
    ASSERT_EQ(book.balance.size(), static_cast<std::size_t>(kOpenings));
    // The first point is taken after the payment: 100 - 2 = 98.
    EXPECT_FLOAT_EQ(static_cast<float>(book.balance.front().balance), 98);

    LuckLedger::Book reread;
    ASSERT_TRUE(ReadLedger(*ReadWholeFile(LedgerFile()), reread));
    EXPECT_EQ(reread.casesOpened, kOpenings);
    EXPECT_EQ(reread.bestName, book.bestName);
    EXPECT_EQ(reread.balance.size(), book.balance.size());
    // Equal texts compare everything the ledger writes, not just the fields picked out above.
    EXPECT_EQ(LedgerText(reread), LedgerText(book));
}

TEST_F(LuckLedgerTest, ADamagedFileIsKeptAsideAndANewRecordBegins) {
    // The JSON breaks off before a value, so it cannot be parsed. It has to be on disk before the
    // ledger component is added.
    ASSERT_TRUE(WriteFileAtomic(LedgerFile(), "{\"version\": 1, \"casesOpened\": ").empty());
    auto& ledger = camera->AddComponent<LuckLedger>();
    EXPECT_EQ(ledger.book().casesOpened, 0);
    EXPECT_TRUE(services->log.Contains("luck ledger"));
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
        if (entry.path().filename().string().rfind("Luck.json.damaged-", 0) == 0) ++aside;
    EXPECT_EQ(aside, 1);

    // The first play after the damage must leave a readable file under the usual name again: 3
    // staked, 6 won.
    ledger.GamePlayed(LuckLedger::kRoulette, 3, 6);
    LuckLedger::Book reread;
    ASSERT_TRUE(ReadLedger(*ReadWholeFile(LedgerFile()), reread));
    EXPECT_DOUBLE_EQ(reread.games[LuckLedger::kRoulette].won, 6);
}

TEST(LuckVerdictTest, TheCountIsJudgedByTheBinomialsCentral95PerCent) {
    using V = LuckLedger::Verdict;
    // `expected` is a count, not a chance; the chance per try is expected / tries. For 65.1 in 100
    // the central range is roughly 56 to 74, so 65 is normal, 80 lucky and 50 unlucky. For 0.6 in
    // 100, three or more come up about 2.3 % of the time, under the 2.5 % upper tail, while two or
    // more are common enough to be normal. With an expectation of 0 a single hit is already lucky.
    struct Row {
        long got;
        double expected;
        long tries;
        V verdict;
    } rows[] = {
        {0, 0, 0, V::TooFew},        {65, 65.1, 100, V::Normal}, {80, 65.1, 100, V::Lucky},
        {50, 65.1, 100, V::Unlucky}, {2, 0.6, 100, V::Normal},   {3, 0.6, 100, V::Lucky},
        {0, 6, 10, V::Unlucky},      {0, 0.6, 100, V::Normal},   {1, 0, 10, V::Lucky},
    };
    for (const Row& row : rows)
        EXPECT_EQ(JudgeLuck(row.got, row.expected, row.tries), row.verdict)
            << row.got << " of " << row.expected << " in " << row.tries;
}

}  // namespace
}  // namespace cr
