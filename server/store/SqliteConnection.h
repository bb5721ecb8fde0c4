#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "store/SqlConnection.h"

struct sqlite3;

namespace cr::hub {

class WalCheckpointer;

// A connection to one SQLite file in write-ahead mode; each statement is prepared once and
// kept for the next use. Checkpoints of the log run in the background, never inside a commit.
class SqliteConnection : public SqlConnection {
public:
    // Opens or creates the file; throws StoreError when it cannot.
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    std::vector<SqlRow> Query(const std::string& sql, const SqlParams& params) override;
    int Execute(const std::string& sql, const SqlParams& params) override;
    void ExecuteScript(const std::string& sql) override;
    void Begin() override;
    // Begin already holds the file's write lock.
    void LockSchema() override {}
    int SchemaVersion() override;
    void SetSchemaVersion(int version) override;
    // A file does not go away like a server.
    bool Lost() const override { return false; }
    void Reconnect() override {}

private:
    class Statement;
    Statement& Prepare(const std::string& sql, const SqlParams& params);

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, std::unique_ptr<Statement>> statements_;
    std::unique_ptr<WalCheckpointer> checkpointer_;
};

}  // namespace cr::hub
