/*
 * Turns a client's statistics event into one store write and the replies that follow it.
 * UpdateInfo checks the login, Request translates the event into a delta or a badge choice, and
 * the writer takes the result. While the writer handles the update it calls BadgesMet to learn
 * which badges the account now meets. Its completion callback then hands Finish a function that
 * runs Answer, which sends the level-up, the unlocks and the fresh user record in that order.
 */
#include "hub/ProgressService.h"

#include <algorithm>

#include "log/Log.h"
#include "online/models/ProfilMach.h"

namespace cr::hub {

// The writer's callback captures this, so the service must stay at the same address for as long as
// the writer runs.
ProgressService::ProgressService(Store& store, const BadgeBook& badges, const UserFactory& users,
                                 OnlineRegistry& online, const HubSettings& settings)
    : badges_(badges),
      users_(users),
      online_(online),
      settings_(settings),
      writer_(store, [this](const Store::ProgressResult& result, std::vector<int>& pins,
                            std::vector<int>& stripes) { BadgesMet(result, pins, stripes); }) {}

std::optional<Store::BadgeChoice> ProgressService::Choice(int accountId, BadgeKind kind,
                                                          int badgeId) const {
    const auto* badge = badges_.Find(kind, badgeId);
    if (!badge) {
        Log::Info("account " + std::to_string(accountId) + " chose unknown badge " +
                  std::to_string(badgeId));
        return std::nullopt;
    }
    // The last field is true for a badge without a requirement, which counts as open without ever
    // being in the unlocked lists.
    return Store::BadgeChoice{kind, badgeId, badge->requirement == Requirements::DefaultNull};
}

void ProgressService::BadgesMet(const Store::ProgressResult& result, std::vector<int>& pins,
                                std::vector<int>& stripes) const {
    for (BadgeKind kind : {BadgeKind::Pin, BadgeKind::Stripe}) {
        const auto& unlocked = kind == BadgeKind::Pin ? result.pins : result.stripes;
        auto& met = kind == BadgeKind::Pin ? pins : stripes;
        for (const auto& badge : badges_.Badges(kind)) {
            // Skips badges that need no unlocking and those already unlocked, so only newly met
            // ones are reported. The check uses the account as it stands in the result.
            if (badge.requirement != Requirements::DefaultNull &&
                std::find(unlocked.begin(), unlocked.end(), badge.id) == unlocked.end() &&
                BadgeBook::Met(badge, result.account)) {
                met.push_back(badge.id);
            }
        }
    }
}

void ProgressService::UpdateInfo(HubClient& client, const Update& update, const Finish& finish) {
    auto login = client.LoginAs(update.IdUser, "update");
    auto request = login ? Request(client, *login, update) : std::nullopt;
    // Finish must be called on refusals too, since the connection holds back the call's completion
    // until then.
    if (!request) return finish(nullptr);
    // The login is copied into the callback, which may run after this method has returned.
    writer_.Add(*request, [this, &client, login = *login, finish](auto result) {
        if (!result) return finish(nullptr);
        // A refused badge is only logged; the answer below still goes out, so the client receives
        // its current record.
        if (result->badgeRefused)
            Log::Info("account " + std::to_string(login.userId) + " chose a locked badge");
        // The connection waits for this, so it outlives the answer.
        finish(
            [this, &client, login, result = std::move(*result)] { Answer(client, login, result); });
    });
}

std::optional<Store::ProgressRequest> ProgressService::Request(HubClient& client,
                                                               const HubClient::Login& login,
                                                               const Update& update) {
    // Stays empty for badge choices, which earn no experience and raise no counter.
    ProgressDelta delta;
    std::optional<Store::BadgeChoice> badge;
    switch (update.InfoUpdate) {
        case EnumUpdate::Case:
            delta = {.counters = {.OpenCases = 1}, .xp = kXpCase};
            break;
        case EnumUpdate::Roulette:
            delta = {.counters = {.BettingRoulette = 1}, .xp = kXpRoulette};
            break;
        case EnumUpdate::Craft:
            delta = {.counters = {.CreatedCraft = 1}, .xp = kXpCraft};
            break;
        case EnumUpdate::Contracts:
            delta = {.counters = {.CreatedContracts = 1}, .xp = kXpContracts};
            break;
        case EnumUpdate::TimeInGame:
            // Credits a fixed 60 seconds and 5 experience; no duration is taken from the client.
            delta = {.counters = {.TimeInGame = kSecondsPerPeriod}, .xp = kXpTimeInGame};
            break;
        case EnumUpdate::Pin:
            // A badge the book does not know leaves the choice empty. The request still goes to
            // the writer, so the client is answered with its record.
            badge = Choice(login.userId, BadgeKind::Pin, update.ActivePin);
            break;
        case EnumUpdate::Stripe:
            badge = Choice(login.userId, BadgeKind::Stripe, update.ActiveStripe);
            break;
        default:
            Log::Info("update of unknown kind " +
                      std::to_string(static_cast<int>(update.InfoUpdate)) + " ignored on " +
                      client.ConnectionId());
            return std::nullopt;
    }
    // The clock and the gap go along with every kind of update, for the limit on how often time in
    // game is credited.
    return Store::ProgressRequest{login.userId, delta, settings_.clock(), settings_.timeCreditGap,
                                  badge};
}

void ProgressService::Settle() {
    writer_.Settle();
}

void ProgressService::Answer(HubClient& client, const HubClient::Login& login,
                             const Store::ProgressResult& result) {
    // Levels are derived from experience before and after the update, so one update can cross
    // several of them.
    int levelBefore = ProfilMach::UserLvl(result.xpBefore);
    int levelAfter = ProfilMach::UserLvl(result.account.xp);
    int reward = 0;
    // Adds up the reward of each level gained: going from level 2 to 4 gives 300 + 400 = 700
    // coins, sent as a single LevelUp. With no level gained the loop does not run.
    for (int level = levelBefore + 1; level <= levelAfter; ++level) reward += LevelReward(level);
    // The game shows the level of its last record plus one, so this comes first.
    if (levelAfter > levelBefore) client.Send("LevelUp", Json::array({reward}));
    for (int id : result.openedPins) {
        // An id that the book does not contain is passed over without a message.
        if (const auto* badge = badges_.Find(BadgeKind::Pin, id)) {
            client.Send("OpenPin",
                        Json::array({UserFactory::MakeBadge<Pin>(*badge, true).ToJson()}));
        }
    }
    for (int id : result.openedStripes) {
        if (const auto* badge = badges_.Find(BadgeKind::Stripe, id)) {
            client.Send("OpenStripes",
                        Json::array({UserFactory::MakeBadge<Stripe>(*badge, true).ToJson()}));
        }
    }
    // Becomes the invocation's second argument. It is pasted right after the record, so it brings
    // its own comma: with 12 players online the text is ",12".
    std::string online = ",";
    AppendCompact(online, online_.OnlineUsers());
    // Uses the unlocked lists from the result, so the store is not read again and the record
    // matches this update.
    client.SendWritten(users_.Invocation("UpdateInfo", result.account, login.credential,
                                         client.ConnectionId(), {result.pins, result.stripes},
                                         online));
}

}  // namespace cr::hub
