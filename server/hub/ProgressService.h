#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "badges/BadgeBook.h"
#include "hub/HubClient.h"
#include "hub/HubSettings.h"
#include "hub/OnlineRegistry.h"
#include "hub/UserFactory.h"
#include "online/models/Update.h"
#include "store/ProgressWriter.h"

namespace cr::hub {

// Statistics events: counters and experience per kind, time in game at most once per period,
// level-ups with their coin reward, badge unlocks, and the refreshed user record, sent once
// the update is committed.
class ProgressService {
public:
    // Experience each kind of event earns.
    static constexpr int kXpCase = 10;
    static constexpr int kXpRoulette = 10;
    static constexpr int kXpCraft = 15;
    static constexpr int kXpContracts = 20;
    static constexpr int kXpTimeInGame = 5;
    static constexpr int kSecondsPerPeriod = 60;
    // Coins for reaching level n: n times this.
    static constexpr int kRewardPerLevel = 100;

    ProgressService(Store& store, const BadgeBook& badges, const UserFactory& users,
                    OnlineRegistry& online, const HubSettings& settings);

    // Called once the update is committed (or refused) with the replies to send.
    using Finish = std::function<void(std::function<void()> answer)>;
    void UpdateInfo(HubClient& client, const Update& update, const Finish& finish);
    // Waits until every update taken so far is committed and handed back.
    void Settle();

    static int LevelReward(int level) { return level * kRewardPerLevel; }

private:
    // The store write an update asks for; nothing when it is refused.
    std::optional<Store::ProgressRequest> Request(HubClient& client, const HubClient::Login& login,
                                                  const Update& update);
    // The choice of a badge the book knows, for the writer to check against what is unlocked;
    // nothing (and a log line) for one it does not.
    std::optional<Store::BadgeChoice> Choice(int accountId, BadgeKind kind, int badgeId) const;
    // Inside the update's batch: the still-locked badges the account now meets.
    void BadgesMet(const Store::ProgressResult& result, std::vector<int>& pins,
                   std::vector<int>& stripes) const;
    // After the update is committed: level-up, unlocks and the record as of this update.
    void Answer(HubClient& client, const HubClient::Login& login,
                const Store::ProgressResult& result);

    const BadgeBook& badges_;
    const UserFactory& users_;
    OnlineRegistry& online_;
    const HubSettings& settings_;
    // Last: it answers through everything above until it stops.
    ProgressWriter writer_;
};

}  // namespace cr::hub
