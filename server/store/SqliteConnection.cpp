/*
 * Runs SQL text on one SQLite handle and turns the results into rows that stand apart from SQLite.
 * Query and Execute both go through Prepare, which finds or makes the cached statement for the
 * text and binds the parameters, and then through Rows, which steps it to the end and resets it.
 * Scripts bypass the cache. The handle is opened without SQLite's own mutex, so two threads must
 * not use a connection at the same time.
 */
#include "store/SqliteConnection.h"

#include <sqlite3.h>

#include "store/Store.h"
#include "store/WalCheckpointer.h"

namespace cr::hub {

// A compiled statement with the names of its result columns. It must be destroyed before the
// handle is closed.
class SqliteConnection::Statement {
public:
    Statement(sqlite3* db, const std::string& sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK) {
            throw StoreError(std::string("cannot prepare statement: ") + sqlite3_errmsg(db));
        }
        // The names are read once here, and the same list is handed to each row, instead of being
        // asked for again per row.
        auto names = std::make_shared<std::vector<std::string>>();
        for (int i = 0; i < sqlite3_column_count(statement_); ++i) {
            names->push_back(sqlite3_column_name(statement_, i));
        }
        names_ = std::move(names);
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLite reads $1 as a named parameter, so each is found by its name, wherever it stands.
    void Bind(const SqlParams& params) {
        // SQLite refuses to bind to a statement that is still running, so the reset comes first.
        // Clearing turns old values into NULL, so none leaks from the previous use.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        for (std::size_t i = 0; i < params.size(); ++i) {
            const int index =
                sqlite3_bind_parameter_index(statement_, ("$" + std::to_string(i + 1)).c_str());
            // Index 0 means that the text has no such parameter; a value it does not use is passed
            // over.
            if (index == 0) continue;
            if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
                sqlite3_bind_int64(statement_, index, *number);
            } else {
                const auto& text = std::get<std::string>(params[i]);
                sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT);
            }
        }
    }

    // Collects the whole result before returning. The reset then ends the read, so the cached
    // statement holds no snapshot open that would keep a checkpoint from finishing.
    std::vector<SqlRow> Rows() {
        std::vector<SqlRow> rows;
        while (Step()) {
            std::vector<SqlValue> values;
            for (int i = 0; i < sqlite3_column_count(statement_); ++i) values.push_back(Value(i));
            rows.emplace_back(names_, std::move(values));
        }
        sqlite3_reset(statement_);
        return rows;
    }

private:
    bool Step() {
        const int rc = sqlite3_step(statement_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // The message is copied first, because later calls on the handle may overwrite SQLite's
        // buffer.
        std::string message = sqlite3_errmsg(db_);
        sqlite3_reset(statement_);
        throw StoreError("store failure: " + message);
    }

    // Integers stay integers and everything else is read as text. NULL becomes an empty string, so
    // callers cannot tell the two apart.
    SqlValue Value(int column) const {
        if (sqlite3_column_type(statement_, column) == SQLITE_INTEGER) {
            return static_cast<std::int64_t>(sqlite3_column_int64(statement_, column));
        }
        const auto* text = sqlite3_column_text(statement_, column);
        if (!text) return std::string();
        return std::string(reinterpret_cast<const char*>(text),
                           static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
    }

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    std::shared_ptr<const std::vector<std::string>> names_;
};

SqliteConnection::SqliteConnection(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually gives a handle even when opening fails; it carries the message and still
        // has to be closed. It is null only when memory ran out.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw StoreError("cannot open store " + path + ": " + message);
    }
    try {
        sqlite3_busy_timeout(db_, 5000);
        // A commit is in the log file before it returns, so it outlives the process (kill -9);
        // the disk sync comes with the checkpoints, in the background. A sync in every commit
        // would make each login's session write wait for the disk.
        ExecuteScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
        checkpointer_ = std::make_unique<WalCheckpointer>(db_, path);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the handle is closed here.
        sqlite3_close(db_);
        throw;
    }
}

SqliteConnection::~SqliteConnection() {
    // The checkpointer was given the handle, so it goes first. Statements follow, since
    // sqlite3_close refuses to close a handle with unfinalized ones.
    checkpointer_.reset();
    statements_.clear();
    sqlite3_close(db_);
}

SqliteConnection::Statement& SqliteConnection::Prepare(const std::string& sql,
                                                       const SqlParams& params) {
    // The text is the key and stays until the connection ends, so values belong in the parameters.
    // If preparing throws, the slot stays empty and the next call tries again.
    auto& statement = statements_[sql];
    if (!statement) statement = std::make_unique<Statement>(db_, sql);
    statement->Bind(params);
    return *statement;
}

std::vector<SqlRow> SqliteConnection::Query(const std::string& sql, const SqlParams& params) {
    return Prepare(sql, params).Rows();
}

int SqliteConnection::Execute(const std::string& sql, const SqlParams& params) {
    Prepare(sql, params).Rows();
    // The count is that of the last INSERT, UPDATE or DELETE; after other statements, such as
    // BEGIN, it says nothing about them.
    return sqlite3_changes(db_);
}

void SqliteConnection::ExecuteScript(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw StoreError("store failure: " + message);
    }
}

void SqliteConnection::Begin() {
    // Takes the write lock at once. A plain BEGIN would take it at the first write, where a
    // transaction that has already read can fail as busy without waiting.
    Execute("BEGIN IMMEDIATE", {});
}

int SqliteConnection::SchemaVersion() {
    return static_cast<int>(Query("PRAGMA user_version", {}).at(0).Int("user_version"));
}

void SqliteConnection::SetSchemaVersion(int version) {
    // PRAGMA takes no parameters; the number is ours.
    ExecuteScript("PRAGMA user_version = " + std::to_string(version));
}

}  // namespace cr::hub
