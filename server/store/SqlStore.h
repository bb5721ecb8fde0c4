#pragma once

#include <string>

#include "store/ConnectionPool.h"
#include "store/Schema.h"
#include "store/Store.h"

namespace cr::hub {

// The store on an SQL database, the same statements for SQLite and PostgreSQL. Each call takes
// a connection of the pool for its duration.
class SqlStore : public Store {
public:
    // Connects, then brings the schema up to date; throws StoreError when either fails.
    SqlStore(ConnectionPool::Connect connect, int connections, const SqlDialect& dialect);

    CreateOutcome CreateAccount(const NewAccount& account, int& id) override;
    std::optional<AccountRow> FindByMail(const std::string& mail) override;
    std::optional<AccountRow> FindById(int id) override;
    bool NicenameTaken(const std::string& nicenameKey) override;
    std::vector<std::optional<ProgressResult>> AddProgressBatch(
        const std::vector<ProgressRequest>& requests, const BadgesToOpen& badgesToOpen) override;
    std::vector<int> UnlockedBadges(int id, BadgeKind kind) override;
    void SetChatBlocking(int id, std::int64_t until) override;
    bool SetRank(const std::string& mail, Rank rank, std::int64_t value) override;
    ConfirmationState Confirmation(int id) override;
    void SetConfirmation(int id, const ConfirmationState& state) override;
    void MarkConfirmed(int id) override;
    void AddSession(int id, const std::string& credentialHash, std::int64_t expires) override;
    std::optional<int> SessionOwner(const std::string& credentialHash, std::int64_t now) override;
    RedeemOutcome RedeemPromo(const std::string& code, std::int64_t now,
                              PromoCode& redeemed) override;
    bool CreatePromo(const PromoCode& code) override;
    std::vector<PromoCode> PromoList() override;
    bool Reachable() override;

private:
    // One update inside the open transaction of a batch.
    static std::optional<ProgressResult> AddProgressIn(SqlConnection& db,
                                                       const ProgressRequest& request,
                                                       const BadgesToOpen& badgesToOpen);

    ConnectionPool pool_;
    const std::string pruneSessions_;
};

}  // namespace cr::hub
