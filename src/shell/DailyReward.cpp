/*
 * Starts the day check on the first enable and passes its one result code to the matching list of
 * actions.
 */
#include "shell/DailyReward.h"

#include "platform/GameObject.h"
#include "shell/DailyRewardComponent.h"

namespace cr {
namespace {

void Fire(const DailyReward::Event& event) {
    for (const auto& action : event) action();
}

}  // namespace

void DailyReward::Awake() {
    dailyRewardComponent = GetComponent<DailyRewardComponent>();
}

void DailyReward::OnEnable() {
    if (checked_ || !dailyRewardComponent) return;
    checked_ = true;
    StartRoutine(dailyRewardComponent->CheckDailyReward([this](int day) { OnDay(day); }));
}

void DailyReward::OnDay(int day) {
    if (day == -2) {
        Fire(httpError);
    } else if (day == 0) {
        Fire(rewardEarnedToday);
    } else if (day == -1) {
        Fire(notInternetConnection);
    } else if (day >= 1 && !eventsDays.empty()) {
        // Days past the end wrap around: with seven entries, day 8 gives (8 - 1) % 7 = 0, the
        // first entry again.
        Fire(eventsDays[static_cast<std::size_t>(day - 1) % eventsDays.size()]);
    }
}

}  // namespace cr
