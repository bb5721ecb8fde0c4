#include "hub/ProgressService.h"

#include <algorithm>

#include "log/Log.h"
#include "online/models/ProfilMach.h"

namespace cr::hub {

ProgressService::ProgressService(Store& store, const BadgeBook& badges, const UserFactory& users,
                                 OnlineRegistry& online, const HubSettings& settings)
    : store_(store),
      badges_(badges),
      users_(users),
      online_(online),
      settings_(settings),
      writer_(store) {}

void ProgressService::ChooseBadge(int accountId, BadgeKind kind, int badgeId) {
    if (users_.IsOpen(accountId, kind, badgeId)) {
        store_.SetActiveBadge(accountId, kind, badgeId);
    } else {
        Log::Info("account " + std::to_string(accountId) + " chose locked badge " +
                  std::to_string(badgeId));
    }
}

UserFactory::Unlocked ProgressService::UnlockBadges(HubClient& client, const AccountRow& account,
                                                    UserFactory::Unlocked all, bool& changed) {
    for (BadgeKind kind : {BadgeKind::Pin, BadgeKind::Stripe}) {
        // Most updates unlock nothing: look at what is still locked before writing.
        auto& unlocked = kind == BadgeKind::Pin ? all.pins : all.stripes;
        for (const auto& badge : badges_.Badges(kind)) {
            if (badge.requirement == Requirements::DefaultNull ||
                std::find(unlocked.begin(), unlocked.end(), badge.id) != unlocked.end() ||
                !BadgeBook::Met(badge, account) ||
                !store_.UnlockBadge(account.id, kind, badge.id)) {
                continue;
            }
            unlocked.push_back(badge.id);
            changed = true;
            if (kind == BadgeKind::Pin) {
                client.Send("OpenPin",
                            Json::array({UserFactory::MakeBadge<Pin>(badge, true).ToJson()}));
            } else {
                client.Send("OpenStripes",
                            Json::array({UserFactory::MakeBadge<Stripe>(badge, true).ToJson()}));
            }
        }
    }
    return all;
}

void ProgressService::UpdateInfo(HubClient& client, const Update& update, const Finish& finish) {
    auto login = client.CurrentLogin();
    auto request = login ? Request(client, *login, update) : std::nullopt;
    if (!request) {
        if (!login) Log::Info("update ignored on " + client.ConnectionId() + ": not logged in");
        return finish(nullptr);
    }
    writer_.Add(*request, [this, &client, login = *login, finish](auto result) {
        if (!result) return finish(nullptr);
        // The connection waits for this, so it outlives the answer.
        finish([this, &client, login, result = std::move(*result)]() mutable {
            Answer(client, login, std::move(result));
        });
    });
}

std::optional<Store::ProgressRequest> ProgressService::Request(HubClient& client,
                                                               const HubClient::Login& login,
                                                               const Update& update) {
    if (update.IdUser != login.userId) {
        Log::Warn("update for user " + std::to_string(update.IdUser) + " refused on " +
                  client.ConnectionId() + " (logged in as " + std::to_string(login.userId) + ")");
        return std::nullopt;
    }
    ProgressDelta delta;
    switch (update.InfoUpdate) {
        case EnumUpdate::Case:
            delta = {.openCases = 1, .xp = kXpCase};
            break;
        case EnumUpdate::Roulette:
            delta = {.bettingRoulette = 1, .xp = kXpRoulette};
            break;
        case EnumUpdate::Craft:
            delta = {.createdCraft = 1, .xp = kXpCraft};
            break;
        case EnumUpdate::Contracts:
            delta = {.createdContracts = 1, .xp = kXpContracts};
            break;
        case EnumUpdate::TimeInGame:
            delta = {.timeInGame = kSecondsPerPeriod, .xp = kXpTimeInGame};
            break;
        case EnumUpdate::Pin:
            ChooseBadge(login.userId, BadgeKind::Pin, update.ActivePin);
            break;
        case EnumUpdate::Stripe:
            ChooseBadge(login.userId, BadgeKind::Stripe, update.ActiveStripe);
            break;
        default:
            Log::Info("update of unknown kind " +
                      std::to_string(static_cast<int>(update.InfoUpdate)) + " ignored on " +
                      client.ConnectionId());
            return std::nullopt;
    }
    return Store::ProgressRequest{login.userId, delta, settings_.clock(), settings_.timeCreditGap};
}

void ProgressService::Settle() {
    writer_.Settle();
}

void ProgressService::Answer(HubClient& client, const HubClient::Login& login,
                             Store::ProgressResult result) {
    int levelBefore = ProfilMach::UserLvl(result.xpBefore);
    int levelAfter = ProfilMach::UserLvl(result.account.xp);
    int reward = 0;
    for (int level = levelBefore + 1; level <= levelAfter; ++level) reward += LevelReward(level);
    // The game shows the level of its last record plus one, so this comes first.
    if (levelAfter > levelBefore) client.Send("LevelUp", Json::array({reward}));
    bool unlockedMore = false;
    auto unlocked = UnlockBadges(client, result.account,
                                 {std::move(result.pins), std::move(result.stripes)}, unlockedMore);
    // An unlock also counted an achievement.
    auto account = unlockedMore ? store_.FindById(login.userId) : std::move(result.account);
    if (!account) return;
    client.Send(
        "UpdateInfo",
        Json::array(
            {users_.Build(*account, login.credential, client.ConnectionId(), unlocked).ToJson(),
             online_.OnlineUsers()}));
}

}  // namespace cr::hub
