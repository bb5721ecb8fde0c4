#pragma once

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace cr::hub {

// One prepared statement, reset after every use. Values only ever enter SQL through Bind.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Starts a fresh use: clears the previous bindings and results.
    SqliteStatement& Reset();
    SqliteStatement& Bind(int index, std::int64_t value);
    SqliteStatement& Bind(int index, const std::string& value);

    // True while a row is available; throws StoreError on failure.
    bool Step();
    // Steps once and resets: whether the query has any row.
    bool Any();
    // Runs to completion and returns the number of rows changed.
    int Run();

    std::int64_t Int(int column) const;
    std::string String(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace cr::hub
