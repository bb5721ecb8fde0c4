/*
 * Runs SQL over one libpq connection, with values going out and coming back as text. Query and
 * Execute share Run, which prepares each distinct statement once and then executes it by name;
 * ExecuteScript sends its text directly. Result owns what libpq returns, and a failed call becomes
 * a StoreError. Nothing here locks, so a connection serves one caller at a time.
 */
#include "store/PgConnection.h"

#include <libpq-fe.h>

#include <cstdlib>

#include "store/Store.h"

namespace cr::hub {
namespace {

// An arbitrary number all hub nodes agree on: the lock taken while one of them migrates.
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(7212026)";

std::string ErrorOf(pg_conn* connection) {
    // The connection is null only when libpq could not allocate it, and then there is no message
    // to ask for.
    std::string message = connection ? PQerrorMessage(connection) : "out of memory";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
        message.pop_back();
    }
    return message;
}

void ThrowUnlessOk(pg_conn* connection, const PGresult* result) {
    const auto status = PQresultStatus(result);
    // A statement without rows reports the first status, a query the second, even when it finds no
    // rows. A null result reads as a fatal error, so it throws too.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw StoreError("store failure: " + ErrorOf(connection));
    }
}

}  // namespace

struct PgConnection::Result {
    explicit Result(PGresult* owned) : result(owned) {}
    ~Result() { PQclear(result); }
    // The source is left null, which PQclear ignores, so each result is freed once.
    Result(Result&& other) noexcept : result(other.result) { other.result = nullptr; }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    PGresult* result;
};

PgConnection::PgConnection(std::string url) : url_(std::move(url)) {
    Reconnect();
}

PgConnection::~PgConnection() {
    PQfinish(connection_);
}

void PgConnection::Reconnect() {
    PQfinish(connection_);
    // Prepared statements belong to the server session that ended; a remembered name would be
    // unknown to the new one.
    prepared_.clear();
    connection_ = PQconnectdb(url_.c_str());
    if (PQstatus(connection_) != CONNECTION_OK) {
        // The URL may carry a password: the message names the server only by libpq's words.
        throw StoreError("cannot reach the store: " + ErrorOf(connection_));
    }
    // Without this libpq prints notices to stderr, such as the one for a table that already
    // exists.
    PQsetNoticeProcessor(
        connection_, [](void*, const char*) {}, nullptr);
}

bool PgConnection::Lost() const {
    // Reads libpq's last known state without asking the server, so a broken link shows only after
    // a call has failed on it.
    return !connection_ || PQstatus(connection_) == CONNECTION_BAD;
}

PgConnection::Result PgConnection::Run(const std::string& sql, const SqlParams& params) {
    std::vector<std::string> texts;
    texts.reserve(params.size());
    for (const auto& param : params) {
        if (const auto* number = std::get_if<std::int64_t>(&param)) {
            texts.push_back(std::to_string(*number));
        } else {
            texts.push_back(std::get<std::string>(param));
        }
    }
    // The pointers lead into texts, so they are taken once it is complete, and it must outlive the
    // call below.
    std::vector<const char*> values;
    for (const auto& text : texts) values.push_back(text.c_str());
    const std::string& name = Prepared(sql);
    Result result(PQexecPrepared(connection_, name.c_str(), static_cast<int>(values.size()),
                                 values.data(), nullptr, nullptr, 0));
    ThrowUnlessOk(connection_, result.result);
    return result;
}

const std::string& PgConnection::Prepared(const std::string& sql) {
    if (auto known = prepared_.find(sql); known != prepared_.end()) return known->second;
    // Names run s0, s1 and so on. A failed prepare is not recorded, so its name is free for the
    // next attempt.
    std::string name = "s" + std::to_string(prepared_.size());
    // Parameter types are left to the server, as for an unprepared statement.
    Result result(PQprepare(connection_, name.c_str(), sql.c_str(), 0, nullptr));
    ThrowUnlessOk(connection_, result.result);
    return prepared_.emplace(sql, std::move(name)).first->second;
}

std::vector<SqlRow> PgConnection::Query(const std::string& sql, const SqlParams& params) {
    Result result = Run(sql, params);
    // All rows share one list of column names instead of each holding a copy.
    auto names = std::make_shared<std::vector<std::string>>();
    for (int column = 0; column < PQnfields(result.result); ++column) {
        names->push_back(PQfname(result.result, column));
    }
    std::vector<SqlRow> rows;
    for (int row = 0; row < PQntuples(result.result); ++row) {
        std::vector<SqlValue> values;
        for (int column = 0; column < PQnfields(result.result); ++column) {
            // For an SQL NULL libpq gives an empty value of length 0, so here it looks the same as
            // empty text.
            values.emplace_back(std::string(PQgetvalue(result.result, row, column),
                                            PQgetlength(result.result, row, column)));
        }
        rows.emplace_back(names, std::move(values));
    }
    return rows;
}

int PgConnection::Execute(const std::string& sql, const SqlParams& params) {
    Result result = Run(sql, params);
    // The count arrives as text: "3" gives 3, and the empty text of a command such as BEGIN gives
    // 0.
    return std::atoi(PQcmdTuples(result.result));
}

void PgConnection::ExecuteScript(const std::string& sql) {
    // Unlike a prepared statement, PQexec takes several statements separated by semicolons.
    Result result(PQexec(connection_, sql.c_str()));
    ThrowUnlessOk(connection_, result.result);
}

void PgConnection::Begin() {
    Execute("BEGIN", {});
}

void PgConnection::LockSchema() {
    // The lock lasts until the transaction ends, so Begin must come first; without it the lock
    // would be gone as soon as this statement finished. A second node waits here until the first
    // commits or rolls back.
    Query(kSchemaLock, {});
}

int PgConnection::SchemaVersion() {
    ExecuteScript("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    auto rows = Query("SELECT version FROM schema_version", {});
    // A database without a version row counts as version 0.
    return rows.empty() ? 0 : static_cast<int>(rows.front().Int("version"));
}

void PgConnection::SetSchemaVersion(int version) {
    // Deleting first keeps the table at one row, whether or not a version was stored before.
    Execute("DELETE FROM schema_version", {});
    Execute("INSERT INTO schema_version (version) VALUES ($1)", {std::int64_t{version}});
}

}  // namespace cr::hub
