/*
 * Builds a store with the current code, reshapes its SQLite file through a raw connection until it
 * looks like an older hub's, then opens it again and checks that the plain code is gone. ClearCode
 * reads the column past the Store interface, first to prove the setup and then the result.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include "store/OpenStore.h"

namespace cr::hub {
namespace {

namespace fs = std::filesystem;

// Gives -1 when there is no row, so a missing account cannot pass for an erased code, which reads
// as 0.
std::int64_t ClearCode(const fs::path& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db, "SELECT code FROM accounts", -1, &row, nullptr);
    std::int64_t code = sqlite3_step(row) == SQLITE_ROW ? sqlite3_column_int64(row, 0) : -1;
    sqlite3_finalize(row);
    sqlite3_close(db);
    return code;
}

// An older hub kept the mailed code itself in the store; opening it with this one ends it.
TEST(StoreUpgradeTest, ACodeKeptInClearByAnOlderHubIsErased) {
    const fs::path path =
        fs::temp_directory_path() / ("store-upgrade-" + std::to_string(::getpid()));
    fs::remove(path);
    int id = 0;
    {
        auto store = OpenStore("sqlite:" + path.string());
        ASSERT_EQ(store->CreateAccount({"old@example.com", "Old", "old", "hash"}, id),
                  Store::CreateOutcome::Created);
    }
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // Older hubs stamped no schema version either.
    sqlite3_exec(db,
                 "ALTER TABLE accounts DROP COLUMN code_hash; UPDATE accounts SET code = 123456; "
                 "PRAGMA user_version = 0",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Without this check the 0 expected below could simply be a column the UPDATE never reached.
    ASSERT_EQ(ClearCode(path), 123456);

    auto reopened = OpenStore("sqlite:" + path.string());
    EXPECT_EQ(ClearCode(path), 0);
    EXPECT_TRUE(reopened->Confirmation(id).codeHash.empty());
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path.string() + suffix);
}

}  // namespace
}  // namespace cr::hub
