/*
 * Keeps accounts, badges, sessions and promo codes in a SQL database, borrowing a connection from
 * pool_ for the length of a lambda. Rows are read back by column name through helpers such as
 * ReadAccount and ReadPromo. Where two callers could race for a name or a promo code, the check
 * and the change sit in one statement, and the rows it returns or changes tell the outcome.
 * Progress updates take the longest path: AddProgressBatch opens one transaction and AddProgressIn
 * applies each request in it, first the counters, then the badges earned, then the badge chosen.
 */
#include "store/SqlStore.h"

#include <algorithm>
#include <ctime>

namespace cr::hub {
namespace {

constexpr int kSessionsPerAccount = 10;

// Every column an AccountRow is read from, the counters from their table.
std::string AccountColumns() {
    // ReadAccount looks columns up by name, so their order is free, but a column it reads and this
    // list lacks makes it throw.
    std::string columns =
        "id, mail, nicename, password_hash, confirmed, xp, active_pin, active_stripes, "
        "chat_blocking, vip, super_vip, moderation, administration";
    for (const auto& counter : kStatistickCounters) columns += std::string(", ") + counter.column;
    return columns;
}

std::string SelectAccountWhere(const char* condition) {
    return "SELECT " + AccountColumns() + " FROM accounts WHERE " + condition;
}

const std::string& AccountByMail() {
    // Built on first use and kept. The text is the same on each call, so a PgConnection prepares
    // it once.
    static const std::string query = SelectAccountWhere("mail = $1");
    return query;
}

const std::string& AccountById() {
    static const std::string query = SelectAccountWhere("id = $1");
    return query;
}

// One statement per update: time in game only once per gap, and the row comes back. $1 the
// account, $2 experience, $3 now, $4 the gap, $5 time in game, then each counter in turn.
const std::string& AddProgressQuery() {
    static const std::string query = [] {
        std::string sql = "UPDATE accounts SET xp = xp + $2, ";
        // The counters take $6 onwards in table order, and AddProgressIn must push its values in
        // that same order: the third counter reads $8.
        int param = 6;
        for (const auto& counter : kStatistickCounters) {
            sql += std::string(counter.column) + " = " + counter.column + " + $" +
                   std::to_string(param++) + ", ";
        }
        // The gap test guards the whole UPDATE, so an update it holds back adds no experience and
        // no counters either. With a gap of 60, a last credit at 1000 and some time in game, now =
        // 1059 matches no row and 1060 does. With $5 = 0 the gap does not matter and
        // last_time_credit stays as it was.
        return sql +
               "last_time_credit = CASE WHEN $5 > 0 THEN $3 ELSE last_time_credit END "
               "WHERE id = $1 AND ($5 = 0 OR $3 - last_time_credit >= $4) RETURNING " +
               AccountColumns();
    }();
    return query;
}

AccountRow ReadAccount(const SqlRow& row) {
    AccountRow account;
    account.id = static_cast<int>(row.Int("id"));
    account.mail = row.Text("mail");
    account.nicename = row.Text("nicename");
    account.passwordHash = row.Text("password_hash");
    account.confirmed = row.Int("confirmed") != 0;
    account.xp = static_cast<int>(row.Int("xp"));
    account.activePin = static_cast<int>(row.Int("active_pin"));
    account.activeStripes = static_cast<int>(row.Int("active_stripes"));
    // This and the next two stay 64-bit, as their PostgreSQL columns do; a time in seconds
    // outgrows a 32-bit int in 2038.
    account.chatBlocking = row.Int("chat_blocking");
    account.vip = row.Int("vip");
    account.superVip = row.Int("super_vip");
    account.moderation = row.Int("moderation") != 0;
    account.administration = row.Int("administration") != 0;
    for (const auto& counter : kStatistickCounters) {
        // field is a pointer to member, so one table entry ties a column to its place in the
        // struct, and a new entry is read here without more code.
        account.counters.*counter.field = static_cast<int>(row.Int(counter.column));
    }
    return account;
}

std::optional<AccountRow> FirstAccount(const std::vector<SqlRow>& rows) {
    if (rows.empty()) return std::nullopt;
    return ReadAccount(rows.front());
}

// A kind is stored as the number of its enum value, so renumbering BadgeKind would change what the
// existing rows mean.
std::vector<int> Badges(SqlConnection& db, int id, BadgeKind kind) {
    std::vector<int> ids;
    for (const auto& row : db.Query("SELECT badge_id FROM badges WHERE account_id = $1 AND "
                                    "kind = $2 ORDER BY badge_id",
                                    {std::int64_t{id}, std::int64_t{static_cast<int>(kind)}})) {
        ids.push_back(static_cast<int>(row.Int("badge_id")));
    }
    return ids;
}

// Both lists in one look-up (one round trip less for each update); each in badge order.
void ReadBadges(SqlConnection& db, int id, std::vector<int>& pins, std::vector<int>& stripes) {
    // Adds to the lists without clearing them, and passes over rows of any other kind.
    for (const auto& row : db.Query("SELECT kind, badge_id FROM badges WHERE account_id = $1 "
                                    "ORDER BY badge_id",
                                    {std::int64_t{id}})) {
        const auto kind = row.Int("kind");
        const auto badgeId = static_cast<int>(row.Int("badge_id"));
        if (kind == static_cast<int>(BadgeKind::Pin)) pins.push_back(badgeId);
        if (kind == static_cast<int>(BadgeKind::Stripe)) stripes.push_back(badgeId);
    }
}

// True when the account did not hold the badge before.
bool InsertBadge(SqlConnection& db, int id, BadgeKind kind, int badgeId) {
    // A badge already held is a conflict that changes 0 rows and raises no error, so the
    // transaction around it goes on.
    return db.Execute(
               "INSERT INTO badges (account_id, kind, badge_id) VALUES ($1, $2, $3) "
               "ON CONFLICT DO NOTHING",
               {std::int64_t{id}, std::int64_t{static_cast<int>(kind)}, std::int64_t{badgeId}}) ==
           1;
}

// Shows the chosen badge when the account may: one that is open to all, or that it holds.
void ChooseBadgeIn(SqlConnection& db, Store::ProgressResult& result,
                   const Store::BadgeChoice& choice) {
    const bool pin = choice.kind == BadgeKind::Pin;
    // These lists already hold the badges opened by the same update, because AddProgressIn calls
    // this last. A badge just earned can therefore be shown at once.
    const auto& held = pin ? result.pins : result.stripes;
    if (!choice.openToAll && std::find(held.begin(), held.end(), choice.id) == held.end()) {
        // Only a flag, not an exception: the progress that came with the request is still
        // committed.
        result.badgeRefused = true;
        return;
    }
    // The account in result was read before this statement, so its field is set as well to match
    // the table.
    db.Execute(pin ? "UPDATE accounts SET active_pin = $2 WHERE id = $1"
                   : "UPDATE accounts SET active_stripes = $2 WHERE id = $1",
               {std::int64_t{result.account.id}, std::int64_t{choice.id}});
    (pin ? result.account.activePin : result.account.activeStripes) = choice.id;
}

Store::PromoCode ReadPromo(const SqlRow& row) {
    // Filled by position, so these values must follow the order of the fields in PromoCode.
    return {static_cast<int>(row.Int("id")), row.Text("code"), static_cast<int>(row.Int("amount")),
            static_cast<int>(row.Int("quantity")), row.Int("expires")};
}

constexpr const char* kPromoColumns = "id, code, amount, quantity, expires";

// Runs work inside a transaction; rolls back when it throws.
template <class Work>
auto InTransaction(SqlConnection& db, Work&& work) {
    // The caller gets the result only after COMMIT went through, and a COMMIT that throws ends in
    // the catch like a failure of work. work has to return a value, since it is held in a variable
    // until then.
    db.Begin();
    try {
        auto result = work();
        db.Execute("COMMIT", {});
        return result;
    } catch (...) {
        // With the link lost there is no session to roll back on, and the server drops an open
        // transaction together with its session. An exception from ROLLBACK here would also hide
        // the one being handled.
        if (!db.Lost()) db.ExecuteScript("ROLLBACK");
        throw;
    }
}

// Whole seconds since 1970, the unit that session times are stored and compared in.
std::int64_t WallClock() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

}  // namespace

// The prune statement keeps an account's newest $2 sessions. created only counts whole seconds, so
// the dialect's column settles the order within one second; a column name cannot be a parameter,
// so it is joined into the text.
SqlStore::SqlStore(ConnectionPool::Connect connect, int connections, const SqlDialect& dialect)
    : pool_(std::move(connect), connections),
      pruneSessions_(
          "DELETE FROM sessions WHERE account_id = $1 AND credential_hash NOT IN "
          "(SELECT credential_hash FROM sessions WHERE account_id = $1 ORDER BY "
          "created DESC, " +
          dialect.sessionOrder + " DESC LIMIT $2)") {
    // Done before the constructor returns, so no other method meets an older schema. On a store
    // already at the newest version no step runs.
    pool_.With([&](SqlConnection& db) {
        Migrate(db, dialect);
        return true;
    });
}

Store::CreateOutcome SqlStore::CreateAccount(const NewAccount& account, int& id) {
    return pool_.With([&](SqlConnection& db) {
        // One statement, so that two hubs cannot both take an address or a nickname.
        auto rows = db.Query(
            "INSERT INTO accounts (mail, nicename, nicename_key, password_hash, active_pin, "
            "active_stripes) VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT DO NOTHING RETURNING id",
            {account.mail, account.nicename, account.nicenameKey, account.passwordHash,
             std::int64_t{account.activePin}, std::int64_t{account.activeStripes}});
        if (!rows.empty()) {
            // id is written only on success; for the other outcomes it keeps what the caller had
            // in it.
            id = static_cast<int>(rows.front().Int("id"));
            return CreateOutcome::Created;
        }
        // No row came back, so one of the two unique columns, mail or nicename_key, was taken. An
        // account that clashes on both is reported as MailTaken.
        return db.Query("SELECT 1 AS taken FROM accounts WHERE mail = $1", {account.mail}).empty()
                   ? CreateOutcome::NicenameTaken
                   : CreateOutcome::MailTaken;
    });
}

std::optional<AccountRow> SqlStore::FindByMail(const std::string& mail) {
    return pool_.With(
        [&](SqlConnection& db) { return FirstAccount(db.Query(AccountByMail(), {mail})); });
}

std::optional<AccountRow> SqlStore::FindById(int id) {
    return pool_.With([&](SqlConnection& db) {
        return FirstAccount(db.Query(AccountById(), {std::int64_t{id}}));
    });
}

bool SqlStore::NicenameTaken(const std::string& nicenameKey) {
    return pool_.With([&](SqlConnection& db) {
        // Takes the key, not the nickname as typed. The answer may be out of date by the time an
        // account is made, so the insert in CreateAccount is what decides.
        return !db.Query("SELECT 1 AS taken FROM accounts WHERE nicename_key = $1", {nicenameKey})
                    .empty();
    });
}

std::vector<std::optional<Store::ProgressResult>> SqlStore::AddProgressBatch(
    const std::vector<ProgressRequest>& requests, const BadgesToOpen& badgesToOpen) {
    return pool_.With([&](SqlConnection& db) {
        // One exception undoes the whole batch, while an unknown account only leaves its own entry
        // empty. Results stand in request order, which ProgressWriter relies on to match them to
        // callbacks. Two requests for one account both count, the second seeing what the first
        // wrote.
        return InTransaction(db, [&] {
            std::vector<std::optional<ProgressResult>> results;
            results.reserve(requests.size());
            for (const auto& request : requests) {
                results.push_back(AddProgressIn(db, request, badgesToOpen));
            }
            return results;
        });
    });
}

std::optional<Store::ProgressResult> SqlStore::AddProgressIn(SqlConnection& db,
                                                             const ProgressRequest& request,
                                                             const BadgesToOpen& badgesToOpen) {
    const int id = request.id;
    const ProgressDelta& delta = request.delta;
    // $1 to $5 of AddProgressQuery, in that order. TimeInGame is passed here for the gap test,
    // whatever place it has among the counters that follow.
    SqlParams params{std::int64_t{id}, std::int64_t{delta.xp}, request.now, request.timeGap,
                     std::int64_t{delta.counters.TimeInGame}};
    for (const auto& counter : kStatistickCounters) {
        params.emplace_back(std::int64_t{delta.counters.*counter.field});
    }
    std::optional<ProgressResult> result;
    if (auto after = FirstAccount(db.Query(AddProgressQuery(), params))) {
        // The row comes back as it is after the update, so the experience before it is worked out:
        // 1050 with a delta of 50 gives 1000.
        result = ProgressResult{*after, after->xp - delta.xp, true, {}, {}, {}, {}};
    } else if (auto unchanged = FirstAccount(db.Query(AccountById(), {std::int64_t{id}}))) {
        // Time in game within the gap: nothing changed.
        result = ProgressResult{*unchanged, unchanged->xp, false, {}, {}, {}, {}};
    } else {
        return std::nullopt;
    }
    // Also reached when the gap held the update back, so badges can still be opened and chosen
    // then.
    ReadBadges(db, id, result->pins, result->stripes);
    std::vector<int> pins;
    std::vector<int> stripes;
    // Runs with the transaction open, so time spent here delays the commit of the whole batch.
    badgesToOpen(*result, pins, stripes);
    for (int badgeId : pins) {
        // A badge already held, or named twice in the list, is skipped, so it is neither reported
        // as opened nor counted again.
        if (!InsertBadge(db, id, BadgeKind::Pin, badgeId)) continue;
        result->pins.push_back(badgeId);
        result->openedPins.push_back(badgeId);
    }
    for (int badgeId : stripes) {
        if (!InsertBadge(db, id, BadgeKind::Stripe, badgeId)) continue;
        result->stripes.push_back(badgeId);
        result->openedStripes.push_back(badgeId);
    }
    const auto opened = static_cast<int>(result->openedPins.size() + result->openedStripes.size());
    if (opened > 0) {
        // The account was read before the badges were opened, so the table and the copy in result
        // are raised by the same number: two pins and one stripe add 3 to both.
        db.Execute("UPDATE accounts SET achievements = achievements + $2 WHERE id = $1",
                   {std::int64_t{id}, std::int64_t{opened}});
        result->account.counters.AchievementsReceived += opened;
    }
    if (request.badge) ChooseBadgeIn(db, *result, *request.badge);
    return result;
}

std::vector<int> SqlStore::UnlockedBadges(int id, BadgeKind kind) {
    return pool_.With([&](SqlConnection& db) { return Badges(db, id, kind); });
}

void SqlStore::SetChatBlocking(int id, std::int64_t until) {
    pool_.With([&](SqlConnection& db) {
        return db.Execute("UPDATE accounts SET chat_blocking = $2 WHERE id = $1",
                          {std::int64_t{id}, until});
    });
}

bool SqlStore::SetRank(const std::string& mail, Rank rank, std::int64_t value) {
    // One fixed statement per rank, because a column name cannot be a parameter. Any rank not
    // tested for here sets administration.
    const char* sql =
        rank == Rank::Moderator  ? "UPDATE accounts SET moderation = $2 WHERE mail = $1"
        : rank == Rank::Vip      ? "UPDATE accounts SET vip = $2 WHERE mail = $1"
        : rank == Rank::SuperVip ? "UPDATE accounts SET super_vip = $2 WHERE mail = $1"
                                 : "UPDATE accounts SET administration = $2 WHERE mail = $1";
    // mail is unique, so at most one row changes; false means that no account has this address.
    return pool_.With([&](SqlConnection& db) { return db.Execute(sql, {mail, value}) == 1; });
}

ConfirmationState SqlStore::Confirmation(int id) {
    return pool_.With([&](SqlConnection& db) {
        ConfirmationState state;
        auto rows = db.Query(
            "SELECT code_hash, code_expires, code_attempts, last_resend FROM accounts WHERE id = "
            "$1",
            {std::int64_t{id}});
        // An unknown account gives the default state, not an error.
        if (!rows.empty()) {
            state.codeHash = rows.front().Text("code_hash");
            state.expires = rows.front().Int("code_expires");
            state.wrongAttempts = static_cast<int>(rows.front().Int("code_attempts"));
            state.lastResend = rows.front().Int("last_resend");
        }
        return state;
    });
}

// Writes all four fields, so a caller that means to change one has to pass the others as
// Confirmation returned them.
void SqlStore::SetConfirmation(int id, const ConfirmationState& state) {
    pool_.With([&](SqlConnection& db) {
        return db.Execute(
            "UPDATE accounts SET code_hash = $2, code_expires = $3, code_attempts = $4, "
            "last_resend = $5 WHERE id = $1",
            {std::int64_t{id}, state.codeHash, state.expires, std::int64_t{state.wrongAttempts},
             state.lastResend});
    });
}

void SqlStore::MarkConfirmed(int id) {
    pool_.With([&](SqlConnection& db) {
        // Emptying the hash and its expiry ends the pending code along with the confirmation.
        // last_resend is left as it was.
        return db.Execute(
            "UPDATE accounts SET confirmed = 1, code_hash = '', code_expires = 0, "
            "code_attempts = 0 WHERE id = $1",
            {std::int64_t{id}});
    });
}

void SqlStore::AddSession(int id, const std::string& credentialHash, std::int64_t expires) {
    pool_.With([&](SqlConnection& db) {
        const std::int64_t now = WallClock();
        // A credential hash already stored is taken over by this account with new times, not
        // refused.
        db.Execute(
            "INSERT INTO sessions (credential_hash, account_id, expires, created) "
            "VALUES ($1, $2, $3, $4) ON CONFLICT (credential_hash) DO UPDATE SET "
            "account_id = excluded.account_id, expires = excluded.expires, "
            "created = excluded.created",
            {credentialHash, std::int64_t{id}, expires, now});
        // Runs after the insert, so the new session is among those counted: with ten already
        // there, the oldest one goes.
        db.Execute(pruneSessions_, {std::int64_t{id}, std::int64_t{kSessionsPerAccount}});
        // Clears expired sessions of all accounts, not only this one, so those of players who
        // never return go too.
        return db.Execute("DELETE FROM sessions WHERE expires < $1", {now});
    });
}

std::optional<int> SqlStore::SessionOwner(const std::string& credentialHash, std::int64_t now) {
    return pool_.With([&](SqlConnection& db) -> std::optional<int> {
        // A session still counts in the second it expires: with expires = 1000, it is found at
        // 1000 and not at 1001. The clean-up in AddSession draws the same line.
        auto rows =
            db.Query("SELECT account_id FROM sessions WHERE credential_hash = $1 AND expires >= $2",
                     {credentialHash, now});
        if (rows.empty()) return std::nullopt;
        return static_cast<int>(rows.front().Int("account_id"));
    });
}

Store::RedeemOutcome SqlStore::RedeemPromo(const std::string& code, std::int64_t now,
                                           PromoCode& redeemed) {
    // An expires of 0 means no end. Otherwise the code stops in the second it names: with expires
    // = 1000 it can be redeemed at 999 but not at 1000. Of two callers after the last one, the
    // second finds quantity 0 and takes nothing.
    return pool_.With([&](SqlConnection& db) {
        // One statement: the row is locked while it is checked and taken.
        auto taken = db.Query(std::string("UPDATE promo_codes SET quantity = quantity - 1 WHERE "
                                          "code = $1 AND quantity > 0 AND (expires = 0 OR "
                                          "expires > $2) RETURNING ") +
                                  kPromoColumns,
                              {code, now});
        if (!taken.empty()) {
            // quantity is what remains after this use, since RETURNING gives the row as updated.
            redeemed = ReadPromo(taken.front());
            return RedeemOutcome::Redeemed;
        }
        // Only finds the reason for the refusal; nothing is taken from here on.
        auto found = db.Query(
            std::string("SELECT ") + kPromoColumns + " FROM promo_codes WHERE code = $1", {code});
        if (found.empty()) return RedeemOutcome::Unknown;
        // A code that is both used up and expired is reported as used up.
        return ReadPromo(found.front()).quantity <= 0 ? RedeemOutcome::UsedUp
                                                      : RedeemOutcome::Expired;
    });
}

bool SqlStore::CreatePromo(const PromoCode& code) {
    return pool_.With([&](SqlConnection& db) {
        // Only a code that already exists gives false. An amount of 0 or a negative quantity
        // breaks a CHECK of the table, which ON CONFLICT does not cover.
        return db.Execute(
                   "INSERT INTO promo_codes (code, amount, quantity, expires) VALUES ($1, $2, "
                   "$3, $4) ON CONFLICT DO NOTHING",
                   {code.code, std::int64_t{code.amount}, std::int64_t{code.quantity},
                    code.expires}) == 1;
    });
}

std::vector<Store::PromoCode> SqlStore::PromoList() {
    return pool_.With([&](SqlConnection& db) {
        std::vector<PromoCode> codes;
        // Used-up and expired codes are listed too, in the order of their ids.
        for (const auto& row :
             db.Query(std::string("SELECT ") + kPromoColumns + " FROM promo_codes ORDER BY id")) {
            codes.push_back(ReadPromo(row));
        }
        return codes;
    });
}

bool SqlStore::Reachable() {
    return pool_.Reachable();
}

}  // namespace cr::hub
