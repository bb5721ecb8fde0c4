#include "hub/UserFactory.h"

#include <algorithm>

namespace cr::hub {
namespace {

bool Contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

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

bool UserFactory::IsOpen(int accountId, BadgeKind kind, int badgeId) const {
    const auto* badge = badges_.Find(kind, badgeId);
    if (!badge) return false;
    return badge->requirement == Requirements::DefaultNull ||
           Contains(store_.UnlockedBadges(accountId, kind), badgeId);
}

User UserFactory::Build(const AccountRow& account, const std::string& credential,
                        const std::string& connectionId) const {
    Unlocked unlocked{store_.UnlockedBadges(account.id, BadgeKind::Pin),
                      store_.UnlockedBadges(account.id, BadgeKind::Stripe)};
    return Build(account, credential, connectionId, unlocked);
}

User UserFactory::Build(const AccountRow& account, const std::string& credential,
                        const std::string& connectionId, const Unlocked& unlocked) const {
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

    user.SetPins(BadgeList<Pin>(BadgeKind::Pin, unlocked.pins));
    user.SetStripes(BadgeList<Stripe>(BadgeKind::Stripe, unlocked.stripes));
    user.SetUserStatus(
        Status{account.vip, account.superVip, account.moderation, account.administration});

    static_cast<IUserStatistick&>(user) = account.counters;
    return user;
}

}  // namespace cr::hub
