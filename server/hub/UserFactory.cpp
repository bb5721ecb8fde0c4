/*
 * Builds the user record in two ways that must give the same JSON: Build fills a User object,
 * while AppendRecord writes the text directly and puts in badge lists kept from earlier calls.
 * Both start from WithoutLists and make badges through BadgeList. Lists holds the cache, keyed by
 * badge kind and unlocked ids and guarded by its own mutex. Invocation wraps the written record
 * into a complete message, reading the unlocked badges from the store when the caller does not
 * have them.
 */
#include "hub/UserFactory.h"

#include <algorithm>

#include "online/models/RecordMap.h"
#include "signalr/HubProtocol.h"

namespace cr::hub {
namespace {

bool Contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Distinct unlocked sets kept; beyond this the cache starts over.
constexpr std::size_t kCachedLists = 4096;

}  // namespace

UserFactory::UserFactory(Store& store, const BadgeBook& badges) : store_(store), badges_(badges) {}

// Returns every badge of the kind in the book's order, locked ones included. A badge is open when
// it has no requirement or its id is among the unlocked ones.
template <class Badge>
std::vector<Badge> UserFactory::BadgeList(BadgeKind kind, const std::vector<int>& unlocked) const {
    std::vector<Badge> list;
    for (const auto& badge : badges_.Badges(kind)) {
        bool open = badge.requirement == Requirements::DefaultNull || Contains(unlocked, badge.id);
        list.push_back(MakeBadge<Badge>(badge, open));
    }
    return list;
}

UserFactory::Unlocked UserFactory::UnlockedOf(int accountId) const {
    return {store_.UnlockedBadges(accountId, BadgeKind::Pin),
            store_.UnlockedBadges(accountId, BadgeKind::Stripe)};
}

User UserFactory::Build(const AccountRow& account, const std::string& credential,
                        const std::string& connectionId) const {
    // Reads the store twice, once per badge kind; callers that already have the lists use the
    // overload below.
    return Build(account, credential, connectionId, UnlockedOf(account.id));
}

User UserFactory::Build(const AccountRow& account, const std::string& credential,
                        const std::string& connectionId, const Unlocked& unlocked) const {
    User user = WithoutLists(account, credential, connectionId);
    user.SetPins(BadgeList<Pin>(BadgeKind::Pin, unlocked.pins));
    user.SetStripes(BadgeList<Stripe>(BadgeKind::Stripe, unlocked.stripes));
    return user;
}

// A new field of the record that is not a badge list belongs here, so that Build and AppendRecord
// both carry it.
User UserFactory::WithoutLists(const AccountRow& account, const std::string& credential,
                               const std::string& connectionId) {
    User user;
    user.Mail = account.mail;
    // The session credential goes out in this field, not the account's password.
    user.Password = credential;
    user.Kod = account.confirmed ? 1 : 0;
    user.Id = account.id;
    user.ConnectionId = connectionId;
    user.Nicename = account.nicename;
    user.ActivePin = account.activePin;
    user.ActiveStripes = account.activeStripes;
    user.Xp = account.xp;
    user.ChatBlocking = account.chatBlocking;
    user.SetUserStatus(
        Status{account.vip, account.superVip, account.moderation, account.administration});

    // Assigning through the base class copies all the counters at once and leaves the fields set
    // above as they are.
    static_cast<IUserStatistick&>(user) = account.counters;
    return user;
}

// Takes the ids by value because it sorts them and then moves them into the key. The key holds
// nothing about the badges' definitions, so kept lists are right only while the book stays
// unchanged.
std::shared_ptr<const UserFactory::ListFields> UserFactory::Lists(BadgeKind kind,
                                                                  std::vector<int> unlocked) const {
    // The same set in another order must find the same entry: {3, 1} and {1, 3} both become {1,
    // 3}.
    std::sort(unlocked.begin(), unlocked.end());
    auto key = std::make_pair(kind, std::move(unlocked));
    {
        // Held only for the lookup, so other threads are not blocked while a missing list is being
        // built.
        std::lock_guard lock(cacheMutex_);
        auto found = cache_.find(key);
        if (found != cache_.end()) return found->second;
    }
    // Made the way Build and ToJson make them, so the record is the same either way.
    User user;
    ListFields fields;
    if (kind == BadgeKind::Pin) {
        user.SetPins(BadgeList<Pin>(kind, key.second));
        AppendCompact(fields.text, user.Pin);
        // Read back through Pins() from the text field rather than taken from the badge list
        // directly, as the record's list is made from that text.
        fields.list = CompactText(WriteList(user.Pins()));
    } else {
        user.SetStripes(BadgeList<Stripe>(kind, key.second));
        AppendCompact(fields.text, user.Stripe);
        fields.list = CompactText(WriteList(user.Stripes()));
    }
    auto kept = std::make_shared<const ListFields>(std::move(fields));
    std::lock_guard lock(cacheMutex_);
    // Dropping everything bounds the memory without tracking use. Callers still holding a list
    // keep it alive through their shared pointer.
    if (cache_.size() >= kCachedLists) cache_.clear();
    // Two threads may have built the same lists at once. The first one in stays in the map, and
    // the other caller returns its own equal copy.
    cache_.emplace(std::move(key), kept);
    return kept;
}

void UserFactory::AppendRecord(std::string& out, const AccountRow& account,
                               const std::string& credential, const std::string& connectionId,
                               const Unlocked& unlocked) const {
    // Without lists, so nothing is read back from their texts; the kept ones go in their
    // places. The status is read back from the text it was just written to, so that text is
    // its record as well.
    const User user = WithoutLists(account, credential, connectionId);
    // These pointers are held until the record is written, so another thread clearing the cache
    // cannot free the texts in between.
    const auto pins = Lists(BadgeKind::Pin, unlocked.pins);
    const auto stripes = Lists(BadgeKind::Stripe, unlocked.stripes);
    // An absent status is written as a JSON null.
    const std::string status = user.Status.value_or("null");
    // Ready-made JSON for the named fields, put in place of what the list-free user object would
    // write for them.
    const RawValue raw[] = {{"Pin", pins->text},
                            {"Pins", pins->list},
                            {"Stripe", stripes->text},
                            {"Stripes", stripes->list},
                            {"UserStatus", status}};
    // Room for the lists and the few short fields around them.
    out.reserve(out.size() + pins->text.size() + pins->list.size() + stripes->text.size() +
                stripes->list.size() + 2 * status.size() + 1024);
    user.AppendJson(out, raw);
}

std::string UserFactory::Invocation(std::string_view target, const AccountRow& account,
                                    const std::string& credential, const std::string& connectionId,
                                    const Unlocked& unlocked, std::string_view more) const {
    // The order matters: the opening, the record as first argument, the further arguments, then
    // the closing. As `more` is appended unchanged, it must be empty or start with a comma.
    std::string record;
    signalr::OpenInvocation(record, target);
    AppendRecord(record, account, credential, connectionId, unlocked);
    record += more;
    signalr::CloseInvocation(record);
    return record;
}

std::string UserFactory::Invocation(std::string_view target, const AccountRow& account,
                                    const std::string& credential,
                                    const std::string& connectionId) const {
    return Invocation(target, account, credential, connectionId, UnlockedOf(account.id));
}

}  // namespace cr::hub
