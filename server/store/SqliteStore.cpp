/*
 * Keeps accounts, badges and sessions in one SQLite file over a single handle. The constructor
 * opens the file, creates the tables and prepares the statements, which later calls reuse with
 * fresh bindings. Handle and statements are shared state, so each public method holds mutex_ for
 * its whole run; the methods ending in Locked take no lock and expect the caller to hold it.
 * Changes that belong together run between begin and commit, with a rollback on a store failure.
 */
#include "store/SqliteStore.h"

#include <sqlite3.h>

#include "store/SqliteStatement.h"
#include "store/WalCheckpointer.h"

namespace cr::hub {
namespace {

// AddSession keeps this many of the newest sessions for an account and deletes the older ones.
constexpr int kSessionsPerAccount = 10;

// Runs at each start, so each statement must be harmless when repeated. A table that exists is
// left as it is: a column added to this text does not reach an existing file. The primary key of
// badges is what lets a repeated unlock be recognised.
constexpr const char* kSchema = R"(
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
)";

// The columns ReadAccount reads, in its order.
constexpr const char* kAccountColumns =
    "id, mail, nicename, password_hash, confirmed, xp, open_cases, betting_roulette, "
    "created_contracts, created_craft, created_case, time_in_game, achievements, active_pin, "
    "active_stripes, chat_blocking, vip, super_vip, moderation, administration";

// The condition is pasted in as text, so it should be a literal with placeholders, while values
// are bound later.
std::string AccountQuery(const char* where) {
    return std::string("SELECT ") + kAccountColumns + " FROM accounts " + where;
}

// One statement per update: time in game only once per gap, and the row comes back.
std::string AddProgressQuery() {
    // Without time in game (?6 = 0) the gap is not tested. With it, the whole update depends on
    // the gap, cases and xp included. With last_time_credit 1000 and a gap of 60, a request at
    // 1059 changes no row, since 59 is below 60; one at 1060 is applied and moves last_time_credit
    // to 1060. RETURNING gives the row after the change, without a second query.
    return std::string(
               "UPDATE accounts SET open_cases = open_cases + ?2, "
               "betting_roulette = betting_roulette + ?3, "
               "created_contracts = created_contracts + ?4, created_craft = created_craft + ?5, "
               "time_in_game = time_in_game + ?6, xp = xp + ?7, "
               "last_time_credit = CASE WHEN ?6 > 0 THEN ?8 ELSE last_time_credit END "
               "WHERE id = ?1 AND (?6 = 0 OR ?8 - last_time_credit >= ?9) RETURNING ") +
           kAccountColumns;
}

// SQLite hands out 64-bit integers while many row fields are int. The cast does not check the
// range, so the value has to fit.
int Narrow(std::int64_t value) {
    return static_cast<int>(value);
}

}  // namespace

// The statements of the store, prepared together and finalized together. Preparing checks them
// against the tables, so the schema must exist first, and a wrong column name shows up at start
// instead of at first use.
struct SqliteStore::Statements {
    explicit Statements(sqlite3* db)
        : insertAccount(db,
                        "INSERT INTO accounts (mail, nicename, nicename_key, password_hash, "
                        "active_pin, active_stripes) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"),
          mailExists(db, "SELECT 1 FROM accounts WHERE mail = ?1"),
          nicenameExists(db, "SELECT 1 FROM accounts WHERE nicename_key = ?1"),
          byMail(db, AccountQuery("WHERE mail = ?1").c_str()),
          byId(db, AccountQuery("WHERE id = ?1").c_str()),
          addProgress(db, AddProgressQuery().c_str()),
          setPin(db, "UPDATE accounts SET active_pin = ?2 WHERE id = ?1"),
          setStripe(db, "UPDATE accounts SET active_stripes = ?2 WHERE id = ?1"),
          badges(db,
                 "SELECT badge_id FROM badges WHERE account_id = ?1 AND kind = ?2 "
                 "ORDER BY badge_id"),
          unlock(db,
                 "INSERT OR IGNORE INTO badges (account_id, kind, badge_id) "
                 "VALUES (?1, ?2, ?3)"),
          countAchievement(db, "UPDATE accounts SET achievements = achievements + 1 WHERE id = ?1"),
          setChatBlocking(db, "UPDATE accounts SET chat_blocking = ?2 WHERE id = ?1"),
          setModeration(db, "UPDATE accounts SET moderation = ?2 WHERE mail = ?1"),
          confirmation(db,
                       "SELECT code, code_expires, code_attempts, last_resend "
                       "FROM accounts WHERE id = ?1"),
          setConfirmation(db,
                          "UPDATE accounts SET code = ?2, code_expires = ?3, "
                          "code_attempts = ?4, last_resend = ?5 WHERE id = ?1"),
          markConfirmed(db,
                        "UPDATE accounts SET confirmed = 1, code = 0, code_expires = 0, "
                        "code_attempts = 0 WHERE id = ?1"),
          insertSession(db,
                        "INSERT OR REPLACE INTO sessions (credential_hash, account_id, "
                        "expires, created) VALUES (?1, ?2, ?3, strftime('%s','now'))"),
          pruneSessions(db,
                        "DELETE FROM sessions WHERE account_id = ?1 AND credential_hash "
                        "NOT IN (SELECT credential_hash FROM sessions WHERE account_id = ?1 "
                        "ORDER BY created DESC, rowid DESC LIMIT ?2)"),
          dropExpiredSessions(db, "DELETE FROM sessions WHERE expires < strftime('%s','now')"),
          sessionOwner(db,
                       "SELECT account_id FROM sessions WHERE credential_hash = ?1 "
                       "AND expires >= ?2"),
          begin(db, "BEGIN IMMEDIATE"),
          commit(db, "COMMIT"),
          rollback(db, "ROLLBACK") {}

    // Members are initialised in this order, whatever the order of the constructor's list, so keep
    // the two alike.
    SqliteStatement insertAccount, mailExists, nicenameExists, byMail, byId, addProgress, setPin,
        setStripe, badges, unlock, countAchievement, setChatBlocking, setModeration, confirmation,
        setConfirmation, markConfirmed, insertSession, pruneSessions, dropExpiredSessions,
        sessionOwner, begin, commit, rollback;
};

SqliteStore::SqliteStore(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // The handle can exist after a failed open and then holds the reason; it is null when
        // SQLite could not allocate it. Closing null does nothing.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw StoreError("cannot open store " + path + ": " + message);
    }
    try {
        // Waits up to 5000 milliseconds for a lock held by another connection before a statement
        // fails as busy.
        sqlite3_busy_timeout(db_, 5000);
        Execute("PRAGMA journal_mode=WAL");
        // Each commit reaches the disk before it returns: a reply after it is a promise kept.
        // Updates come in batches (ProgressWriter), so this is one sync for many.
        Execute("PRAGMA synchronous=FULL");
        // Tables come before the statements, which cannot be prepared without them.
        Execute(kSchema);
        statements_ = std::make_unique<Statements>(db_);
        checkpointer_ = std::make_unique<WalCheckpointer>(db_, path);
    } catch (...) {
        // The destructor does not run when the constructor throws. Statements must be finalized
        // before the close, or SQLite refuses it.
        statements_.reset();
        sqlite3_close(db_);
        throw;
    }
}

SqliteStore::~SqliteStore() {
    // Users of the handle go before the handle: first the checkpointer, then the statements.
    checkpointer_.reset();
    statements_.reset();
    sqlite3_close(db_);
}

// Runs all statements in the text and ignores rows, such as the one journal_mode returns. The
// error text is allocated by SQLite, so it is copied and then freed before the throw.
void SqliteStore::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw StoreError("store failure: " + message);
    }
}

// Takes a statement that is already bound and reads at most one row. Columns are read by position,
// so a change to kAccountColumns needs the same change here.
std::optional<AccountRow> SqliteStore::ReadAccount(SqliteStatement& s) {
    if (!s.Step()) return std::nullopt;
    AccountRow row;
    row.id = Narrow(s.Int(0));
    row.mail = s.String(1);
    row.nicename = s.String(2);
    row.passwordHash = s.String(3);
    row.confirmed = s.Int(4) != 0;
    row.xp = Narrow(s.Int(5));
    row.openCases = Narrow(s.Int(6));
    row.bettingRoulette = Narrow(s.Int(7));
    row.createdContracts = Narrow(s.Int(8));
    row.createdCraft = Narrow(s.Int(9));
    row.createdCase = Narrow(s.Int(10));
    row.timeInGame = Narrow(s.Int(11));
    row.achievementsReceived = Narrow(s.Int(12));
    row.activePin = Narrow(s.Int(13));
    row.activeStripes = Narrow(s.Int(14));
    row.chatBlocking = s.Int(15);
    row.vip = s.Int(16);
    row.superVip = s.Int(17);
    row.moderation = s.Int(18) != 0;
    row.administration = s.Int(19) != 0;
    // The values are copied by now. Resetting ends the statement, which has stopped at its row and
    // not run to the end.
    s.Reset();
    return row;
}

Store::CreateOutcome SqliteStore::CreateAccount(const NewAccount& account, int& id) {
    std::lock_guard lock(mutex_);
    auto& s = *statements_;
    // The two checks exist to tell the caller which value is taken; when both are, the mail is
    // reported. The UNIQUE columns still guard the insert, and a clash there surfaces as
    // StoreError.
    if (s.mailExists.Reset().Bind(1, account.mail).Any()) return CreateOutcome::MailTaken;
    if (s.nicenameExists.Reset().Bind(1, account.nicenameKey).Any()) {
        return CreateOutcome::NicenameTaken;
    }
    s.insertAccount.Reset()
        .Bind(1, account.mail)
        .Bind(2, account.nicename)
        .Bind(3, account.nicenameKey)
        .Bind(4, account.passwordHash)
        .Bind(5, account.activePin)
        .Bind(6, account.activeStripes)
        .Run();
    // The id column is an alias of the rowid. The lock is still held, so no other insert through
    // this store can come between. The id is set only when the account was created.
    id = Narrow(sqlite3_last_insert_rowid(db_));
    return CreateOutcome::Created;
}

std::optional<AccountRow> SqliteStore::FindByMail(const std::string& mail) {
    std::lock_guard lock(mutex_);
    return ReadAccount(statements_->byMail.Reset().Bind(1, mail));
}

std::optional<AccountRow> SqliteStore::FindById(int id) {
    std::lock_guard lock(mutex_);
    return ReadAccount(statements_->byId.Reset().Bind(1, id));
}

bool SqliteStore::NicenameTaken(const std::string& nicenameKey) {
    std::lock_guard lock(mutex_);
    return statements_->nicenameExists.Reset().Bind(1, nicenameKey).Any();
}

// Puts all requests into one transaction, so they share one commit. Results keep the order of the
// requests, and an unknown account gives an empty entry without stopping the others. A store
// failure undoes the whole batch, including requests that had already succeeded.
std::vector<std::optional<Store::ProgressResult>> SqliteStore::AddProgressBatch(
    const std::vector<ProgressRequest>& requests) {
    std::lock_guard lock(mutex_);
    auto& s = *statements_;
    std::vector<std::optional<ProgressResult>> results;
    results.reserve(requests.size());
    s.begin.Reset().Run();
    try {
        for (const auto& request : requests) results.push_back(ProgressLocked(request));
        s.commit.Reset().Run();
    } catch (const StoreError&) {
        s.rollback.Reset().Run();
        throw;
    }
    return results;
}

// Applies one request inside the open transaction. An empty result means that no account has this
// id.
std::optional<Store::ProgressResult> SqliteStore::ProgressLocked(const ProgressRequest& request) {
    auto& s = *statements_;
    const ProgressDelta& delta = request.delta;
    // The update changes its row before the first row comes back, so reading that one row and
    // resetting is enough.
    auto after = ReadAccount(s.addProgress.Reset()
                                 .Bind(1, request.id)
                                 .Bind(2, delta.openCases)
                                 .Bind(3, delta.bettingRoulette)
                                 .Bind(4, delta.createdContracts)
                                 .Bind(5, delta.createdCraft)
                                 .Bind(6, delta.timeInGame)
                                 .Bind(7, delta.xp)
                                 .Bind(8, request.now)
                                 .Bind(9, request.timeGap));
    std::optional<ProgressResult> result;
    if (after) {
        // The xp from before is worked out backwards: 130 after a delta of 30 gives 100. No
        // earlier read is needed.
        result = ProgressResult{*after, after->xp - delta.xp, true, {}, {}};
    } else if (auto unchanged = ReadAccount(s.byId.Reset().Bind(1, request.id))) {
        // Time in game within the gap: nothing changed.
        result = ProgressResult{*unchanged, unchanged->xp, false, {}, {}};
    } else {
        return std::nullopt;
    }
    result->pins = BadgesLocked(request.id, BadgeKind::Pin);
    result->stripes = BadgesLocked(request.id, BadgeKind::Stripe);
    return result;
}

// Pin goes to active_pin and any other kind to active_stripes. An unknown id changes nothing.
void SqliteStore::SetActiveBadge(int id, BadgeKind kind, int badgeId) {
    std::lock_guard lock(mutex_);
    auto& statement = kind == BadgeKind::Pin ? statements_->setPin : statements_->setStripe;
    statement.Reset().Bind(1, id).Bind(2, badgeId).Run();
}

std::vector<int> SqliteStore::UnlockedBadges(int id, BadgeKind kind) {
    std::lock_guard lock(mutex_);
    return BadgesLocked(id, kind);
}

// Returns ids in ascending order, and an empty list when there are none. The loop runs to the end
// of the result, which finishes the statement without a reset.
std::vector<int> SqliteStore::BadgesLocked(int id, BadgeKind kind) {
    auto& s = statements_->badges.Reset().Bind(1, id).Bind(2, static_cast<int>(kind));
    std::vector<int> ids;
    while (s.Step()) ids.push_back(Narrow(s.Int(0)));
    return ids;
}

// Adds the badge and counts the achievement in one transaction, so the counter and the badge rows
// cannot drift apart when one of the writes fails.
bool SqliteStore::UnlockBadge(int id, BadgeKind kind, int badgeId) {
    std::lock_guard lock(mutex_);
    auto& s = *statements_;
    s.begin.Reset().Run();
    try {
        // INSERT OR IGNORE changes one row for a new badge and none for one already there. A
        // repeated unlock therefore returns false and is not counted twice.
        bool unlocked =
            s.unlock.Reset().Bind(1, id).Bind(2, static_cast<int>(kind)).Bind(3, badgeId).Run() ==
            1;
        if (unlocked) s.countAchievement.Reset().Bind(1, id).Run();
        s.commit.Reset().Run();
        return unlocked;
    } catch (const StoreError&) {
        s.rollback.Reset().Run();
        throw;
    }
}

void SqliteStore::SetChatBlocking(int id, std::int64_t until) {
    std::lock_guard lock(mutex_);
    statements_->setChatBlocking.Reset().Bind(1, id).Bind(2, until).Run();
}

// True when an account has this mail, even if the flag already had that value, because SQLite
// counts matched rows. The mail is unique, so the count is 0 or 1.
bool SqliteStore::SetModeration(const std::string& mail, bool moderation) {
    std::lock_guard lock(mutex_);
    return statements_->setModeration.Reset().Bind(1, mail).Bind(2, moderation ? 1 : 0).Run() == 1;
}

ConfirmationState SqliteStore::Confirmation(int id) {
    std::lock_guard lock(mutex_);
    auto& s = statements_->confirmation.Reset().Bind(1, id);
    // For an unknown id this default state is returned, not an error.
    ConfirmationState state;
    if (s.Step()) {
        state.code = Narrow(s.Int(0));
        state.expires = s.Int(1);
        state.wrongAttempts = Narrow(s.Int(2));
        state.lastResend = s.Int(3);
    }
    // Needed after a row was read, as the statement is then still open; harmless when there was
    // none.
    s.Reset();
    return state;
}

// Overwrites all four values together, so a caller that changes one must pass the others as they
// were.
void SqliteStore::SetConfirmation(int id, const ConfirmationState& state) {
    std::lock_guard lock(mutex_);
    statements_->setConfirmation.Reset()
        .Bind(1, id)
        .Bind(2, state.code)
        .Bind(3, state.expires)
        .Bind(4, state.wrongAttempts)
        .Bind(5, state.lastResend)
        .Run();
}

// Also clears the code, its expiry and the attempts, so the used code does not stay behind. The
// last_resend column is left alone.
void SqliteStore::MarkConfirmed(int id) {
    std::lock_guard lock(mutex_);
    statements_->markConfirmed.Reset().Bind(1, id).Run();
}

void SqliteStore::AddSession(int id, const std::string& credentialHash, std::int64_t expires) {
    std::lock_guard lock(mutex_);
    auto& s = *statements_;
    // Replaces a row with the same hash instead of failing.
    s.insertSession.Reset().Bind(1, credentialHash).Bind(2, id).Bind(3, expires).Run();
    // Runs after the insert so that the new session counts among those kept: with ten stored, the
    // login makes eleven and the oldest goes. Creation times are whole seconds, so the rowid
    // decides between sessions of the same second.
    s.pruneSessions.Reset().Bind(1, id).Bind(2, kSessionsPerAccount).Run();
    // Covers the sessions of all accounts, so those of players who never return are removed too.
    s.dropExpiredSessions.Reset().Run();
}

// A session is still valid in the second it expires: with expires 500 it is found at 500 and not
// at 501. The cleanup in AddSession uses the same boundary. Unknown and expired hashes both give
// an empty result.
std::optional<int> SqliteStore::SessionOwner(const std::string& credentialHash, std::int64_t now) {
    std::lock_guard lock(mutex_);
    auto& s = statements_->sessionOwner.Reset().Bind(1, credentialHash).Bind(2, now);
    std::optional<int> owner;
    if (s.Step()) owner = Narrow(s.Int(0));
    s.Reset();
    return owner;
}

}  // namespace cr::hub
