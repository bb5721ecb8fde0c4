#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "badges/BadgeBook.h"
#include "online/models/Pin.h"
#include "online/models/Stripe.h"
#include "online/models/User.h"
#include "store/Store.h"

namespace cr::hub {

// Builds the User record the hub sends: counters from the store, every badge of the book
// with its unlock flag, the ranks as Status, and the session credential as Password.
class UserFactory {
public:
    UserFactory(Store& store, const BadgeBook& badges);

    // The unlocked badges of each kind, as the store lists them.
    struct Unlocked {
        std::vector<int> pins;
        std::vector<int> stripes;
    };

    User Build(const AccountRow& account, const std::string& credential,
               const std::string& connectionId) const;
    // The same with the unlocked badges already at hand.
    User Build(const AccountRow& account, const std::string& credential,
               const std::string& connectionId, const Unlocked& unlocked) const;
    // The bytes of Build(...).ToJson() written straight into out, with the badge lists of each
    // unlocked set written once and kept: most updates change no badge, and the lists are most
    // of the record.
    void AppendRecord(std::string& out, const AccountRow& account, const std::string& credential,
                      const std::string& connectionId, const Unlocked& unlocked) const;
    // An invocation of target with the record as its first argument and then `more`, the
    // further arguments already written with their leading commas: one record to send as it is.
    std::string Invocation(std::string_view target, const AccountRow& account,
                           const std::string& credential, const std::string& connectionId,
                           const Unlocked& unlocked, std::string_view more = {}) const;
    // The same with the unlocked badges read from the store.
    std::string Invocation(std::string_view target, const AccountRow& account,
                           const std::string& credential, const std::string& connectionId) const;
    // A Pin or Stripe record of one badge of the book.
    template <class Badge>
    static Badge MakeBadge(const BadgeDefinition& badge, bool open) {
        return Badge{badge.id, open, badge.requirement, badge.quantity};
    }
    int DefaultBadge(BadgeKind kind) const { return badges_.DefaultBadge(kind); }

private:
    Unlocked UnlockedOf(int accountId) const;
    // Everything but the badge lists.
    static User WithoutLists(const AccountRow& account, const std::string& credential,
                             const std::string& connectionId);
    template <class Badge>
    std::vector<Badge> BadgeList(BadgeKind kind, const std::vector<int>& unlocked) const;

    // One badge list as the record carries it, written: its text field (a JSON string) and
    // the list made from that text.
    struct ListFields {
        std::string text;
        std::string list;
    };
    std::shared_ptr<const ListFields> Lists(BadgeKind kind, std::vector<int> unlocked) const;

    Store& store_;
    const BadgeBook& badges_;
    mutable std::mutex cacheMutex_;
    mutable std::map<std::pair<BadgeKind, std::vector<int>>, std::shared_ptr<const ListFields>>
        cache_;
};

}  // namespace cr::hub
