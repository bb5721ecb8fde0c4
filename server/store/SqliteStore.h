#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "store/Store.h"

struct sqlite3;

namespace cr::hub {

class SqliteStatement;
class WalCheckpointer;

// The store in one SQLite file (write-ahead log). One connection, used under a lock; every
// statement is prepared once and reused. Checkpoints run in the background.
class SqliteStore : public Store {
public:
    // Opens or creates the file and its tables; throws StoreError when it cannot.
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;

    CreateOutcome CreateAccount(const NewAccount& account, int& id) override;
    std::optional<AccountRow> FindByMail(const std::string& mail) override;
    std::optional<AccountRow> FindById(int id) override;
    bool NicenameTaken(const std::string& nicenameKey) override;
    std::vector<std::optional<ProgressResult>> AddProgressBatch(
        const std::vector<ProgressRequest>& requests) override;
    void SetActiveBadge(int id, BadgeKind kind, int badgeId) override;
    std::vector<int> UnlockedBadges(int id, BadgeKind kind) override;
    bool UnlockBadge(int id, BadgeKind kind, int badgeId) override;
    void SetChatBlocking(int id, std::int64_t until) override;
    bool SetModeration(const std::string& mail, bool moderation) override;
    ConfirmationState Confirmation(int id) override;
    void SetConfirmation(int id, const ConfirmationState& state) override;
    void MarkConfirmed(int id) override;
    void AddSession(int id, const std::string& credentialHash, std::int64_t expires) override;
    std::optional<int> SessionOwner(const std::string& credentialHash, std::int64_t now) override;

private:
    struct Statements;

    void Execute(const char* sql);
    std::optional<AccountRow> ReadAccount(SqliteStatement& statement);
    // With the lock held.
    std::vector<int> BadgesLocked(int id, BadgeKind kind);
    std::optional<ProgressResult> ProgressLocked(const ProgressRequest& request);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> statements_;
    std::unique_ptr<WalCheckpointer> checkpointer_;
};

}  // namespace cr::hub
