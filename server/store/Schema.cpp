#include "store/Schema.h"

#include <unordered_set>
#include <utility>

#include "hub/AccountRules.h"
#include "log/Log.h"
#include "store/Store.h"

namespace cr::hub {
namespace {

// Version 1 is the schema of the first stores, which had no version yet: every table is made
// only where it is missing, so those stores are simply stamped (see SqliteStep1 for the one
// column they may lack).
constexpr const char* kSqliteV1 = R"(
CREATE TABLE IF NOT EXISTS accounts (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    mail TEXT NOT NULL UNIQUE,
    nicename TEXT NOT NULL,
    nicename_key TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL,
    confirmed INTEGER NOT NULL DEFAULT 0,
    xp INTEGER NOT NULL DEFAULT 0,
    open_cases INTEGER NOT NULL DEFAULT 0,
    betting_roulette INTEGER NOT NULL DEFAULT 0,
    created_contracts INTEGER NOT NULL DEFAULT 0,
    created_craft INTEGER NOT NULL DEFAULT 0,
    created_case INTEGER NOT NULL DEFAULT 0,
    time_in_game INTEGER NOT NULL DEFAULT 0,
    achievements INTEGER NOT NULL DEFAULT 0,
    active_pin INTEGER NOT NULL DEFAULT 0,
    active_stripes INTEGER NOT NULL DEFAULT 0,
    chat_blocking INTEGER NOT NULL DEFAULT 0,
    vip INTEGER NOT NULL DEFAULT 0,
    super_vip INTEGER NOT NULL DEFAULT 0,
    moderation INTEGER NOT NULL DEFAULT 0,
    administration INTEGER NOT NULL DEFAULT 0,
    last_time_credit INTEGER NOT NULL DEFAULT 0,
    code INTEGER NOT NULL DEFAULT 0,
    code_hash TEXT NOT NULL DEFAULT '',
    code_expires INTEGER NOT NULL DEFAULT 0,
    code_attempts INTEGER NOT NULL DEFAULT 0,
    last_resend INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS badges (
    account_id INTEGER NOT NULL,
    kind INTEGER NOT NULL,
    badge_id INTEGER NOT NULL,
    PRIMARY KEY (account_id, kind, badge_id));
CREATE TABLE IF NOT EXISTS sessions (
    credential_hash TEXT PRIMARY KEY,
    account_id INTEGER NOT NULL,
    expires INTEGER NOT NULL,
    created INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS sessions_by_account ON sessions (account_id, created);
CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions (expires);
CREATE TABLE IF NOT EXISTS promo_codes (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    code TEXT NOT NULL UNIQUE,
    amount INTEGER NOT NULL CHECK (amount > 0),
    quantity INTEGER NOT NULL CHECK (quantity >= 0),
    expires INTEGER NOT NULL DEFAULT 0,
    created INTEGER NOT NULL DEFAULT (strftime('%s','now')));
)";

// The same tables; times are 64-bit.
constexpr const char* kPostgresV1 = R"(
CREATE TABLE accounts (
    id SERIAL PRIMARY KEY,
    mail TEXT NOT NULL UNIQUE,
    nicename TEXT NOT NULL,
    nicename_key TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL,
    confirmed INTEGER NOT NULL DEFAULT 0,
    xp INTEGER NOT NULL DEFAULT 0,
    open_cases INTEGER NOT NULL DEFAULT 0,
    betting_roulette INTEGER NOT NULL DEFAULT 0,
    created_contracts INTEGER NOT NULL DEFAULT 0,
    created_craft INTEGER NOT NULL DEFAULT 0,
    created_case INTEGER NOT NULL DEFAULT 0,
    time_in_game INTEGER NOT NULL DEFAULT 0,
    achievements INTEGER NOT NULL DEFAULT 0,
    active_pin INTEGER NOT NULL DEFAULT 0,
    active_stripes INTEGER NOT NULL DEFAULT 0,
    chat_blocking BIGINT NOT NULL DEFAULT 0,
    vip BIGINT NOT NULL DEFAULT 0,
    super_vip BIGINT NOT NULL DEFAULT 0,
    moderation INTEGER NOT NULL DEFAULT 0,
    administration INTEGER NOT NULL DEFAULT 0,
    last_time_credit BIGINT NOT NULL DEFAULT 0,
    code INTEGER NOT NULL DEFAULT 0,
    code_hash TEXT NOT NULL DEFAULT '',
    code_expires BIGINT NOT NULL DEFAULT 0,
    code_attempts INTEGER NOT NULL DEFAULT 0,
    last_resend BIGINT NOT NULL DEFAULT 0);
CREATE TABLE badges (
    account_id INTEGER NOT NULL,
    kind INTEGER NOT NULL,
    badge_id INTEGER NOT NULL,
    PRIMARY KEY (account_id, kind, badge_id));
CREATE TABLE sessions (
    credential_hash TEXT PRIMARY KEY,
    account_id INTEGER NOT NULL,
    expires BIGINT NOT NULL,
    created BIGINT NOT NULL,
    seq BIGSERIAL);
CREATE INDEX sessions_by_account ON sessions (account_id, created);
CREATE INDEX sessions_by_expiry ON sessions (expires);
CREATE TABLE promo_codes (
    id SERIAL PRIMARY KEY,
    code TEXT NOT NULL UNIQUE,
    amount INTEGER NOT NULL CHECK (amount > 0),
    quantity INTEGER NOT NULL CHECK (quantity >= 0),
    expires BIGINT NOT NULL DEFAULT 0,
    created BIGINT NOT NULL DEFAULT extract(epoch FROM now())::BIGINT);
)";

// The unversioned stores differ in one column: the later ones keep only the code's hash, the
// earlier ones the code itself, which ends here (its player asks for a new mail).
void SqliteStep1(SqlConnection& db) {
    db.ExecuteScript(kSqliteV1);
    if (db.Query("SELECT 1 AS present FROM pragma_table_info('accounts') WHERE name = "
                 "'code_hash'")
            .empty()) {
        db.ExecuteScript("ALTER TABLE accounts ADD COLUMN code_hash TEXT NOT NULL DEFAULT ''");
    }
    db.ExecuteScript("UPDATE accounts SET code = 0 WHERE code != 0");
}

// Version 2: nicknames are unique by their look-alike key (a Cyrillic "о" counts as the Latin
// "o"), where the stores before keyed them by letter case alone, so every key is worked out
// again. Two older accounts may now share a key: the older one keeps it, the later one gets a
// key of its own that no nickname has ('#' and its id), so both keep their names and a third
// look-alike is refused.
void RekeyNicknames(SqlConnection& db) {
    std::unordered_set<std::string> taken;
    std::vector<std::pair<std::int64_t, std::string>> changes;
    for (const SqlRow& row :
         db.Query("SELECT id, nicename, nicename_key FROM accounts ORDER BY id")) {
        const std::int64_t id = row.Int("id");
        std::string key = AccountRules::NicenameKey(row.Text("nicename"));
        if (!taken.insert(key).second) {
            Log::Info("account " + std::to_string(id) +
                      " has a look-alike of an older account's nickname; it keeps it, and no "
                      "one else can take it");
            key += "#" + std::to_string(id);
        }
        if (key != row.Text("nicename_key")) changes.emplace_back(id, std::move(key));
    }
    // Out of the way first, so that no row takes a key another row has yet to give up.
    const std::string update = "UPDATE accounts SET nicename_key = $1 WHERE id = $2";
    for (const auto& [id, key] : changes) db.Execute(update, {"#" + std::to_string(id), id});
    for (const auto& [id, key] : changes) db.Execute(update, {key, id});
}

}  // namespace

const SqlDialect& SqliteDialect() {
    static const SqlDialect dialect{{SqliteStep1, RekeyNicknames}, "rowid"};
    return dialect;
}

const SqlDialect& PostgresDialect() {
    static const SqlDialect dialect{
        {[](SqlConnection& db) { db.ExecuteScript(kPostgresV1); }, RekeyNicknames}, "seq"};
    return dialect;
}

void Migrate(SqlConnection& connection, const SqlDialect& dialect) {
    const int newest = static_cast<int>(dialect.migrations.size());
    connection.Begin();
    try {
        connection.LockSchema();
        const int version = connection.SchemaVersion();
        if (version > newest) {
            throw StoreError("the store has schema version " + std::to_string(version) +
                             ", newer than this caseroll-hub knows (" + std::to_string(newest) +
                             "): run a newer caseroll-hub on it");
        }
        for (int step = version; step < newest; ++step) {
            dialect.migrations[static_cast<std::size_t>(step)](connection);
        }
        if (version != newest) connection.SetSchemaVersion(newest);
        connection.Execute("COMMIT", {});
    } catch (...) {
        if (!connection.Lost()) connection.ExecuteScript("ROLLBACK");
        throw;
    }
}

}  // namespace cr::hub
