/*
 * Wraps one prepared statement so that it can be used many times: Reset, then Bind, then Step, Any
 * or Run. The first three return the statement or a row flag, so calls can be chained, and column
 * values are read between a Step that returned true and the next Step or Reset.
 */
#include "store/SqliteStatement.h"

#include <sqlite3.h>

#include "store/Store.h"

namespace cr::hub {

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) {
        throw StoreError(std::string("cannot prepare statement: ") + sqlite3_errmsg(db));
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

SqliteStatement& SqliteStatement::Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, const std::string& value) {
    // SQLite takes its own copy, so the string may be gone before the statement runs.
    sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

bool SqliteStatement::Step() {
    int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    std::string message = sqlite3_errmsg(db_);
    sqlite3_reset(statement_);
    throw StoreError("store failure: " + message);
}

bool SqliteStatement::Any() {
    bool row = Step();
    // Ends the query after its first row, which would otherwise keep a read open.
    sqlite3_reset(statement_);
    return row;
}

int SqliteStatement::Run() {
    // Rows are discarded; only completion matters.
    while (Step()) {
    }
    return sqlite3_changes(db_);
}

std::int64_t SqliteStatement::Int(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string SqliteStatement::String(int column) const {
    const auto* text = sqlite3_column_text(statement_, column);
    // NULL reads as an empty string.
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

}  // namespace cr::hub
