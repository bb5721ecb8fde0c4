#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/AccountRow.h"

namespace cr::hub {

// A store that cannot do what was asked (disk full, damaged file): the request fails, the hub
// goes on.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The store's server cannot be reached now. The store logs the outage once when it starts and
// once when it ends, so callers need not log each failed request.
class StoreUnavailable : public StoreError {
public:
    using StoreError::StoreError;
};

// Where the hub keeps accounts, counters, badges, sessions and promo codes. Every operation is
// atomic and safe from any thread. Addresses are passed already normalised; nicknames are unique
// without regard to letter case.
class Store {
public:
    virtual ~Store() = default;

    enum class CreateOutcome { Created, MailTaken, NicenameTaken };
    struct NewAccount {
        std::string mail;
        std::string nicename;
        // The nickname folded to lower case: what uniqueness is decided on.
        std::string nicenameKey;
        std::string passwordHash;
        int activePin = 0;
        int activeStripes = 0;
    };
    virtual CreateOutcome CreateAccount(const NewAccount& account, int& id) = 0;
    virtual std::optional<AccountRow> FindByMail(const std::string& mail) = 0;
    virtual std::optional<AccountRow> FindById(int id) = 0;
    virtual bool NicenameTaken(const std::string& nicenameKey) = 0;

    struct ProgressResult {
        AccountRow account;
        int xpBefore = 0;
        // False when time in game was asked for within timeGap of the last credit.
        bool applied = false;
        // The badges unlocked so far, read with the counters: one trip to the store.
        std::vector<int> pins;
        std::vector<int> stripes;
        // Those of them this update unlocked (each also counted an achievement).
        std::vector<int> openedPins;
        std::vector<int> openedStripes;
        // The badge asked to be shown is locked for the account: the active one stays.
        bool badgeRefused = false;
    };
    // A badge to show from now on: set when the account holds it, or when it is open to all.
    struct BadgeChoice {
        BadgeKind kind = BadgeKind::Pin;
        int id = 0;
        bool openToAll = false;
    };
    // Adds a delta to an account; a delta with time in game applies only when the last time
    // credit is at least timeGap seconds before now. A badge choice is made after the unlocks.
    struct ProgressRequest {
        int id = 0;
        ProgressDelta delta;
        std::int64_t now = 0;
        std::int64_t timeGap = 0;
        std::optional<BadgeChoice> badge;
    };
    // Which still-locked badges an account meets right after an update: those open at once,
    // in the same transaction.
    using BadgesToOpen = std::function<void(const ProgressResult& result, std::vector<int>& pins,
                                            std::vector<int>& stripes)>;
    // Applies the requests in order in one transaction, each with the badges it unlocks, so
    // every result is the account as of its own update: once this returns all of them are
    // durable, and when it throws none is. One result per request, empty for an unknown
    // account. The writers batch many updates into one call (group commit).
    virtual std::vector<std::optional<ProgressResult>> AddProgressBatch(
        const std::vector<ProgressRequest>& requests, const BadgesToOpen& badgesToOpen) = 0;
    virtual std::vector<int> UnlockedBadges(int id, BadgeKind kind) = 0;

    // Chat bans: the Unix time until which the account may not write (its ChatBlocking).
    virtual void SetChatBlocking(int id, std::int64_t until) = 0;
    // Grants or takes a rank: for VIP and super-VIP `value` is the Unix time it lasts until (0
    // takes it), for the others 1 or 0. False when no account has the address.
    virtual bool SetRank(const std::string& mail, Rank rank, std::int64_t value) = 0;

    virtual ConfirmationState Confirmation(int id) = 0;
    virtual void SetConfirmation(int id, const ConfirmationState& state) = 0;
    virtual void MarkConfirmed(int id) = 0;

    // Sessions are kept by the hash of their credential only; the oldest beyond a few per
    // account are dropped.
    virtual void AddSession(int id, const std::string& credentialHash, std::int64_t expires) = 0;
    virtual std::optional<int> SessionOwner(const std::string& credentialHash,
                                            std::int64_t now) = 0;

    // Promo codes are upper case; each may be redeemed `quantity` more times, until `expires`
    // when that is set.
    struct PromoCode {
        int id = 0;
        std::string code;
        int amount = 0;
        int quantity = 0;          // redemptions left
        std::int64_t expires = 0;  // Unix seconds; 0: never
    };
    enum class RedeemOutcome { Redeemed, Unknown, UsedUp, Expired };
    // Takes one redemption when the code is live; `redeemed` is the code after it. Two
    // redemptions can never both take the last one, from any number of hubs.
    virtual RedeemOutcome RedeemPromo(const std::string& code, std::int64_t now,
                                      PromoCode& redeemed) = 0;
    // False when the code exists already.
    virtual bool CreatePromo(const PromoCode& code) = 0;
    virtual std::vector<PromoCode> PromoList() = 0;

    // True when the store answers now.
    virtual bool Reachable() = 0;
};

}  // namespace cr::hub
