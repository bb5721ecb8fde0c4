#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace cr {

class DailyRewardComponent;

// Runs the daily check once, when first active, and turns its outcome into the events the
// scene wires: one per day of the reward cycle, and one per other outcome.
class DailyReward : public Component {
public:
    // Actions run in order when the event fires.
    using Event = std::vector<std::function<void()>>;

    Event notInternetConnection;
    Event httpError;
    Event rewardEarnedToday;
    // Index 0 is day 1; day N + 1 starts the cycle again.
    std::vector<Event> eventsDays;

    // What the check's result fires; public so that the outcome table can be tested alone.
    void OnDay(int day);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Ref<DailyRewardComponent> dailyRewardComponent;
    bool checked_ = false;
};

}  // namespace cr
