/*
 * Tests the account store on whichever database the run uses, SQLite or PostgreSQL, and the
 * batching writer on top of it. The fixture gives each test a fresh store, which is then opened
 * through its URL as often as the test needs. The races open several stores on one database, the
 * upgrade tests rewrite the schema version behind the store's back and open it again, and one test
 * cuts the server connection. Stores are closed before such rewriting and before the folder is
 * removed.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "TestStore.h"
#include "hub/AccountRules.h"
#include "store/OpenStore.h"
#include "store/ProgressWriter.h"

namespace cr::hub::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A store of the run's kind in a fresh folder; several opens of it act as several hubs.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("store-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left behind.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Skipping returns from here with store_ still null. TearDown runs all the same, and
        // resetting a null pointer is harmless.
        if (auto why = TestStore::Unavailable()) GTEST_SKIP() << *why;
        store_ = std::make_unique<TestStore>(dir_);
    }
    void TearDown() override {
        // The store goes first, so that nothing holds files in the folder when it is deleted.
        store_.reset();
        fs::remove_all(dir_);
    }
    std::string SqlitePath() const { return (dir_ / "hub.sqlite").string(); }
    // Works on the file directly, past the store's own code, to put it into states the store would
    // not produce itself. It suits SQLite runs only.
    void Sqlite(const std::string& sql) const {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(SqlitePath().c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    fs::path dir_;
    std::unique_ptr<TestStore> store_;
};

// Runs work on `threads` threads at once, each with its own store (its own hub).
template <class Work>
void AllAtOnce(const std::string& url, int threads, Work work) {
    // Three stores are shared out in turn: of 20 threads, 0, 3, 6 and so on use the first. Calls
    // thus race within one store as well as between stores. They are opened up front, so opening
    // is not part of the race.
    std::vector<std::unique_ptr<Store>> stores;
    for (int i = 0; i < 3; ++i) stores.push_back(OpenStore(url));
    std::atomic<bool> go{false};
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i) {
        // The index is captured by value, because the loop goes on changing it while the thread
        // runs.
        running.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            work(*stores[static_cast<std::size_t>(i) % stores.size()], i);
        });
    }
    // The threads spin until this is set, so they begin together and not one by one as they are
    // created.
    go = true;
    // Joining here keeps the stores and the captured locals alive for as long as a thread uses
    // them.
    for (auto& thread : running) thread.join();
}

TEST_F(StoreTest, ARedemptionRushOverSeveralHubsGrantsExactlyTheQuantity) {
    OpenStore(store_->Url())->CreatePromo({0, "RUSH", 10, 5, 0});
    std::atomic<int> granted{0};
    // Twenty attempts meet a quantity of 5, so 5 must succeed and 15 be turned down. A read
    // followed by a separate write would let two hubs spend the same unit.
    AllAtOnce(store_->Url(), 20, [&](Store& store, int) {
        Store::PromoCode code;
        if (store.RedeemPromo("RUSH", 1, code) == Store::RedeemOutcome::Redeemed) ++granted;
    });
    EXPECT_EQ(granted, 5);
    // A newly opened store reads the count from the database, not from what a racing store may
    // remember.
    EXPECT_EQ(OpenStore(store_->Url())->PromoList().at(0).quantity, 0);
}

TEST_F(StoreTest, OneAddressOrNicknameIsTakenOnceOverSeveralHubs) {
    std::atomic<int> created{0}, mailTaken{0}, nicenameTaken{0};
    // The six odd threads share an address but have their own nickname keys; the six even ones
    // share the key "same" but have their own addresses. One of each group wins, giving 2 created,
    // 5 refused by address and 5 by nickname. The displayed nicknames all differ, so it is the key
    // that clashes.
    AllAtOnce(store_->Url(), 12, [&](Store& store, int i) {
        int id = 0;
        // Half race for one address, half for one nickname under different addresses.
        Store::NewAccount account{i % 2 ? "same@b.c" : "p" + std::to_string(i) + "@b.c",
                                  "Nick" + std::to_string(i),
                                  i % 2 ? "nick" + std::to_string(i) : "same",
                                  "hash",
                                  0,
                                  0};
        switch (store.CreateAccount(account, id)) {
            case Store::CreateOutcome::Created:
                ++created;
                break;
            case Store::CreateOutcome::MailTaken:
                ++mailTaken;
                break;
            case Store::CreateOutcome::NicenameTaken:
                ++nicenameTaken;
                break;
        }
    });
    EXPECT_EQ(created, 2);
    EXPECT_EQ(mailTaken, 5);
    EXPECT_EQ(nicenameTaken, 5);
}

TEST_F(StoreTest, AStoreOfANewerHubIsRefused) {
    // The first open creates the schema, so there is a version to overwrite.
    OpenStore(store_->Url());
    if (store_->Postgres()) {
        store_->Execute("UPDATE schema_version SET version = 99");
    } else {
        Sqlite("PRAGMA user_version = 99");
    }
    try {
        OpenStore(store_->Url());
        FAIL() << "a store of schema 99 was opened";
    } catch (const StoreError& e) {
        // The text is checked as well, so that a failure of another kind cannot pass for the
        // version refusal.
        EXPECT_NE(std::string(e.what()).find("schema version 99, newer than this caseroll-hub"),
                  std::string::npos)
            << e.what();
    }
}

// Version 1 keyed nicknames by letter case alone, so a Cyrillic look-alike of a Latin name sat
// beside it. Upgraded, every name counts by its look-alike key; the two look-alikes both stay.
TEST_F(StoreTest, AnUpgradeRekeysOlderNicknamesByTheirLookAlikes) {
    auto store = OpenStore(store_->Url());
    int latin = 0, cyrillic = 0, plain = 0;
    // "Сор" and "Тот" are all Cyrillic; the keys are what version 1 made of them.
    ASSERT_EQ(store->CreateAccount({"a@b.c", "Сор", "сор", "hash", 0, 0}, cyrillic),
              Store::CreateOutcome::Created);
    // The Latin "cop" and the Cyrillic key above are different strings, so both accounts are
    // accepted, as they were under version 1.
    ASSERT_EQ(store->CreateAccount({"b@b.c", "cop", "cop", "hash", 0, 0}, latin),
              Store::CreateOutcome::Created);
    ASSERT_EQ(store->CreateAccount({"c@b.c", "Тот", "тот", "hash", 0, 0}, plain),
              Store::CreateOutcome::Created);
    // Closed before the version is set back, so the next open meets a version 1 store and runs the
    // upgrade.
    store.reset();
    if (store_->Postgres()) {
        store_->Execute("UPDATE schema_version SET version = 1");
    } else {
        Sqlite("PRAGMA user_version = 1");
    }

    store = OpenStore(store_->Url());
    // The question is asked in Latin letters while the stored name is Cyrillic; only a rebuilt key
    // can match.
    EXPECT_TRUE(store->NicenameTaken(AccountRules::NicenameKey("TOT")));
    EXPECT_TRUE(store->NicenameTaken(AccountRules::NicenameKey("СОР")));
    EXPECT_FALSE(store->NicenameTaken("тот")) << "no key of the old kind is left";
    int third = 0;
    // A new name that looks like the two old ones is refused, although those two may stay side by
    // side.
    EXPECT_EQ(
        store->CreateAccount({"d@b.c", "COP", AccountRules::NicenameKey("COP"), "hash"}, third),
        Store::CreateOutcome::NicenameTaken);
    for (int id : {latin, cyrillic, plain}) EXPECT_TRUE(store->FindById(id)) << id;
    // Only the keys are rewritten; the names people see keep their own letters.
    EXPECT_EQ(store->FindById(latin)->nicename, "cop");
    EXPECT_EQ(store->FindById(cyrillic)->nicename, "Сор");
}

// The accounts table of the first hubs, before stores had a version, with its columns in an
// order of its own: the store must find each column by its name.
TEST_F(StoreTest, AnUnversionedSqliteStoreIsUpgradedAndReadByColumnName) {
    if (store_->Postgres()) GTEST_SKIP() << "SQLite files only";
    // The table is made before any store opens the file, so the open below finds accounts but no
    // version.
    Sqlite(R"(
CREATE TABLE accounts (
    administration INTEGER NOT NULL DEFAULT 0, moderation INTEGER NOT NULL DEFAULT 0,
    super_vip INTEGER NOT NULL DEFAULT 0, vip INTEGER NOT NULL DEFAULT 0,
    chat_blocking INTEGER NOT NULL DEFAULT 0, active_stripes INTEGER NOT NULL DEFAULT 0,
    active_pin INTEGER NOT NULL DEFAULT 0, achievements INTEGER NOT NULL DEFAULT 0,
    time_in_game INTEGER NOT NULL DEFAULT 0, created_case INTEGER NOT NULL DEFAULT 0,
    created_craft INTEGER NOT NULL DEFAULT 0, created_contracts INTEGER NOT NULL DEFAULT 0,
    betting_roulette INTEGER NOT NULL DEFAULT 0, open_cases INTEGER NOT NULL DEFAULT 0,
    xp INTEGER NOT NULL DEFAULT 0, confirmed INTEGER NOT NULL DEFAULT 0,
    password_hash TEXT NOT NULL, nicename_key TEXT NOT NULL UNIQUE, nicename TEXT NOT NULL,
    mail TEXT NOT NULL UNIQUE, id INTEGER PRIMARY KEY AUTOINCREMENT,
    last_time_credit INTEGER NOT NULL DEFAULT 0, code INTEGER NOT NULL DEFAULT 0,
    code_expires INTEGER NOT NULL DEFAULT 0, code_attempts INTEGER NOT NULL DEFAULT 0,
    last_resend INTEGER NOT NULL DEFAULT 0);
INSERT INTO accounts (mail, nicename, nicename_key, password_hash, confirmed, xp, open_cases,
    betting_roulette, created_contracts, created_craft, created_case, time_in_game,
    achievements, active_pin, active_stripes, chat_blocking, vip, super_vip, moderation)
VALUES ('old@b.c', 'Old', 'old', 'hash', 1, 700, 1, 2, 3, 4, 5, 6, 7, 8, 9, 4000000000, 11,
    12, 1);
)");
    auto store = OpenStore(store_->Url());
    auto account = store->FindByMail("old@b.c");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->nicename, "Old");
    EXPECT_EQ(account->passwordHash, "hash");
    EXPECT_TRUE(account->confirmed);
    EXPECT_EQ(account->xp, 700);
    const IUserStatistick& c = account->counters;
    // The counters were inserted as 1 to 7 in this order, so two swapped columns would show up as
    // swapped numbers.
    EXPECT_EQ((std::vector<int>{c.OpenCases, c.BettingRoulette, c.CreatedContracts, c.CreatedCraft,
                                c.CreatedCase, c.TimeInGame, c.AchievementsReceived}),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(account->activePin, 8);
    EXPECT_EQ(account->activeStripes, 9);
    // 4000000000 is above 2147483647, the largest signed 32-bit value, so the column has to be
    // read as 64 bits.
    EXPECT_EQ(account->chatBlocking, 4000000000);
    EXPECT_EQ(account->vip, 11);
    EXPECT_EQ(account->superVip, 12);
    EXPECT_TRUE(account->moderation);
    // The insert leaves this column out, so its default of 0 is what comes back.
    EXPECT_FALSE(account->administration);
    // Upgraded: the tables of later versions are there and the version is stamped.
    EXPECT_TRUE(store->CreatePromo({0, "NEW", 1, 1, 0}));
    store.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(SqlitePath().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* version = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr);
    ASSERT_EQ(sqlite3_step(version), SQLITE_ROW);
    // At least 1 is enough: a fixed number would break this test with each new schema version.
    EXPECT_GE(sqlite3_column_int(version, 0), 1);
    sqlite3_finalize(version);
    sqlite3_close(db);
}

TEST_F(StoreTest, ALostServerIsRetriedAndRequestsFailMeanwhile) {
    if (!store_->Postgres()) GTEST_SKIP() << "a server connection to lose";
    auto store = OpenStore(store_->Url());
    int id = 0;
    ASSERT_EQ(store->CreateAccount({"a@b.c", "A", "a", "hash", 0, 0}, id),
              Store::CreateOutcome::Created);
    // The look-up is prepared on the connection before the cut, so the reconnected connection
    // must prepare it again.
    ASSERT_TRUE(store->FindById(id));
    // Every connection of the store is cut, as when the server restarts.
    store_->Execute(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
        "application_name = '" +
        store_->Schema() + "'");
    // The first call after the cut must report the loss to its caller, who can then fail the
    // request, instead of hiding it.
    EXPECT_THROW(store->FindById(id), StoreUnavailable);
    std::optional<AccountRow> found;
    // Up to 100 tries, 50 ms apart, give the store about five seconds to reconnect; errors in
    // between are expected.
    for (int attempt = 0; attempt < 100 && !found; ++attempt) {
        try {
            found = store->FindById(id);
        } catch (const StoreError&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ASSERT_TRUE(found) << "the store did not come back";
    EXPECT_EQ(found->mail, "a@b.c");
}

// A writer whose batches gather for an hour: whatever ends a batch early is what the test sees.
class ProgressWriterTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the next
        // line would use a null store_.
        if (IsSkipped()) return;
        writes_ = OpenStore(store_->Url());
        ASSERT_EQ(writes_->CreateAccount({"w@example.com", "W", "w", "hash", 1, 1}, id_),
                  Store::CreateOutcome::Created);
    }
    void TearDown() override {
        // This connection is closed before the base class takes down the store under it.
        writes_.reset();
        StoreTest::TearDown();
    }

    // Queues a gain of 10 xp for the one account. An empty result still counts as answered but
    // leaves lastXp_ alone.
    void Add(ProgressWriter& writer) {
        Store::ProgressRequest request{id_, {.counters = {}, .xp = 10}, 0, 0, std::nullopt};
        writer.Add(request, [this](std::optional<Store::ProgressResult> result) {
            // The xp is stored before the count goes up, so a test that has seen the count also
            // sees the xp of that answer.
            if (result) lastXp_ = result->account.xp;
            ++answered_;
        });
    }

    static void NoBadges(const Store::ProgressResult&, std::vector<int>&, std::vector<int>&) {}

    std::unique_ptr<Store> writes_;
    int id_ = 0;
    // Atomic, because answers may come on the writer's thread while the test is reading.
    std::atomic<int> answered_{0};
    std::atomic<int> lastXp_{0};
};

TEST_F(ProgressWriterTest, AFullBatchIsCommittedWithoutWaitingOutItsTime) {
    ProgressWriter writer(*writes_, NoBadges, 4, std::chrono::hours(1));
    Add(writer);
    // The writer is gathering by now; the batch fills while it waits.
    std::this_thread::sleep_for(100ms);
    // The first request opened the batch; these three bring it to its limit of 4, which has to end
    // the hour's wait.
    for (int i = 0; i < 3; ++i) Add(writer);
    // The deadline turns a writer that never commits into a failed check instead of an hour of
    // waiting.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (answered_ < 4 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(answered_, 4);
    // Four requests of 10 xp each on an account that started at 0.
    EXPECT_EQ(lastXp_, 40);
}

TEST_F(ProgressWriterTest, StoppingCommitsTheGatheringBatchAtOnce) {
    const auto start = std::chrono::steady_clock::now();
    {
        // Two requests are far from the limit of 4096, so only the writer's destructor at the end
        // of the block can end this batch.
        ProgressWriter writer(*writes_, NoBadges, 4096, std::chrono::hours(1));
        Add(writer);
        Add(writer);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1min);
    EXPECT_EQ(answered_, 2);
    // Both gains of 10 are in the store once the writer is gone, so stopping commits the batch and
    // does not drop it.
    EXPECT_EQ(writes_->FindById(id_)->xp, 20);
}

}  // namespace
}  // namespace cr::hub::test
