#include "hub/UserFactory.h"

#include <algorithm>

#include "online/models/RecordMap.h"

namespace cr::hub {
namespace {

bool Contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Distinct unlocked sets kept; beyond this the cache starts over.
constexpr std::size_t kCachedLists = 4096;

}  // namespace

UserFactory::UserFactory(Store& store, const BadgeBook& badges) : store_(store), badges_(badges) {}

template <class Badge>
std::vector<Badge> UserFactory::BadgeList(BadgeKind kind, const std::vector<int>& unlocked) const {
    std::vector<Badge> list;
    for (const auto& badge : badges_.Badges(kind)) {
        bool open = badge.requirement == Requirements::DefaultNull || Contains(unlocked, badge.id);
        list.push_back(MakeBadge<Badge>(badge, open));
    }
    return list;
}

User UserFactory::Build(const AccountRow& account, const std::string& credential,
                        const std::string& connectionId) const {
    Unlocked unlocked{store_.UnlockedBadges(account.id, BadgeKind::Pin),
                      store_.UnlockedBadges(account.id, BadgeKind::Stripe)};
    return Build(account, credential, connectionId, unlocked);
}

User UserFactory::Build(const AccountRow& account, const std::string& credential,
                        const std::string& connectionId, const Unlocked& unlocked) const {
    User user = WithoutLists(account, credential, connectionId);
    user.SetPins(BadgeList<Pin>(BadgeKind::Pin, unlocked.pins));
    user.SetStripes(BadgeList<Stripe>(BadgeKind::Stripe, unlocked.stripes));
    return user;
}

User UserFactory::WithoutLists(const AccountRow& account, const std::string& credential,
                               const std::string& connectionId) {
    User user;
    user.Mail = account.mail;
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

    static_cast<IUserStatistick&>(user) = account.counters;
    return user;
}

std::shared_ptr<const UserFactory::ListFields> UserFactory::Lists(BadgeKind kind,
                                                                  std::vector<int> unlocked) const {
    std::sort(unlocked.begin(), unlocked.end());
    auto key = std::make_pair(kind, std::move(unlocked));
    {
        std::lock_guard lock(cacheMutex_);
        auto found = cache_.find(key);
        if (found != cache_.end()) return found->second;
    }
    // Made the way Build and ToJson make them, so the record is the same either way.
    User user;
    Json list;
    if (kind == BadgeKind::Pin) {
        user.SetPins(BadgeList<Pin>(kind, key.second));
        list = WriteList(user.Pins());
    } else {
        user.SetStripes(BadgeList<Stripe>(kind, key.second));
        list = WriteList(user.Stripes());
    }
    auto text = kind == BadgeKind::Pin ? user.Pin : user.Stripe;
    auto fields =
        std::make_shared<const ListFields>(ListFields{text.value_or(""), std::move(list)});
    std::lock_guard lock(cacheMutex_);
    if (cache_.size() >= kCachedLists) cache_.clear();
    cache_.emplace(std::move(key), fields);
    return fields;
}

Json UserFactory::Record(const AccountRow& account, const std::string& credential,
                         const std::string& connectionId, const Unlocked& unlocked) const {
    // Without lists, so ToJson has none to read back; the kept ones go in their places.
    Json record = WithoutLists(account, credential, connectionId).ToJson();
    auto pins = Lists(BadgeKind::Pin, unlocked.pins);
    auto stripes = Lists(BadgeKind::Stripe, unlocked.stripes);
    record["Pin"] = pins->text;
    record["Pins"] = pins->list;
    record["Stripe"] = stripes->text;
    record["Stripes"] = stripes->list;
    return record;
}

}  // namespace cr::hub
