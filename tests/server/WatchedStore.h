/*
 * Wraps another Store and passes each call on to it, recording on the way whether one chosen
 * thread made any of them. The overrides go through Note(), which compares the calling thread with
 * the watched one and hands back the wrapped store. A test names the thread with Watch(), lets the
 * work run and then reads CalledFromWatched(). Both values are atomic, since calls may come from
 * other threads than the test's.
 */
#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "store/Store.h"

namespace cr::hub::test {

// The test's store, noting whether the thread being watched called it.
class WatchedStore : public Store {
public:
    explicit WatchedStore(std::unique_ptr<Store> store) : store_(std::move(store)) {}

    // Starts a fresh observation. The flag stays set once raised, so a hit from an earlier watch
    // would otherwise count against the new thread.
    void Watch(std::thread::id thread) {
        watched_ = thread;
        calledFromWatched_ = false;
    }
    bool CalledFromWatched() const { return calledFromWatched_; }

    CreateOutcome CreateAccount(const NewAccount& account, int& id) override {
        return Note()->CreateAccount(account, id);
    }
    std::optional<AccountRow> FindByMail(const std::string& mail) override {
        return Note()->FindByMail(mail);
    }
    std::optional<AccountRow> FindById(int id) override { return Note()->FindById(id); }
    bool NicenameTaken(const std::string& key) override { return Note()->NicenameTaken(key); }
    std::vector<std::optional<ProgressResult>> AddProgressBatch(
        const std::vector<ProgressRequest>& requests, const BadgesToOpen& badgesToOpen) override {
        return Note()->AddProgressBatch(requests, badgesToOpen);
    }
    std::vector<int> UnlockedBadges(int id, BadgeKind kind) override {
        return Note()->UnlockedBadges(id, kind);
    }
    void SetChatBlocking(int id, std::int64_t until) override {
        Note()->SetChatBlocking(id, until);
    }
    bool SetRank(const std::string& mail, Rank rank, std::int64_t value) override {
        return Note()->SetRank(mail, rank, value);
    }
    ConfirmationState Confirmation(int id) override { return Note()->Confirmation(id); }
    void SetConfirmation(int id, const ConfirmationState& state) override {
        Note()->SetConfirmation(id, state);
    }
    void MarkConfirmed(int id) override { Note()->MarkConfirmed(id); }
    void AddSession(int id, const std::string& hash, std::int64_t expires) override {
        Note()->AddSession(id, hash, expires);
    }
    std::optional<int> SessionOwner(const std::string& hash, std::int64_t now) override {
        return Note()->SessionOwner(hash, now);
    }
    RedeemOutcome RedeemPromo(const std::string& code, std::int64_t now,
                              PromoCode& redeemed) override {
        return Note()->RedeemPromo(code, now, redeemed);
    }
    bool CreatePromo(const PromoCode& code) override { return Note()->CreatePromo(code); }
    std::vector<PromoCode> PromoList() override { return Note()->PromoList(); }
    bool Reachable() override { return Note()->Reachable(); }

private:
    // An override that used store_ directly would still forward correctly but go unseen, so a new
    // Store method has to come through here too.
    Store* Note() {
        if (std::this_thread::get_id() == watched_) calledFromWatched_ = true;
        return store_.get();
    }

    std::unique_ptr<Store> store_;
    // A default-constructed id belongs to no running thread, so nothing is noted before Watch() is
    // called.
    std::atomic<std::thread::id> watched_{};
    std::atomic<bool> calledFromWatched_{false};
};

}  // namespace cr::hub::test
