#include "shell/DailyRewardComponent.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cstdint>

#include "platform/Services.h"
#include "platform/http/Http.h"

namespace cr {
namespace {

constexpr std::int64_t kDay = 86400;

}  // namespace

DailyRewardComponent::DailyRewardComponent() = default;
DailyRewardComponent::~DailyRewardComponent() = default;

void DailyRewardComponent::Awake() {
    LoadLocalData();
    if (!useLocalData) return;
    isLoaded = true;
    isCompleteLoaded = true;
    serverTime = localTime;
}

// Routines run only on active objects: the request starts with the first showing.
void DailyRewardComponent::OnEnable() {
    if (useLocalData || requested_) return;
    requested_ = true;
    SendRequest();
}

void DailyRewardComponent::LoadLocalData() {
    Prefs& prefs = services().plainPrefs();
    if (!prefs.HasKey(localLastReceiveBonusTimeKey) || !prefs.HasKey(localDayInRowKey)) return;
    lastReceiveBonusTime = prefs.GetInt(localLastReceiveBonusTimeKey);
    dayInRow = prefs.GetInt(localDayInRowKey);
    isLocalDataFounded = true;
}

void DailyRewardComponent::SendRequest() {
    if (!http_) http_ = std::make_unique<Http>(services().mainThread);
    request_ = http_->Get(serverUri);
    StartRoutine(WaitForTime());
}

Routine DailyRewardComponent::WaitForTime() {
    const auto request = request_;
    // Named, not a temporary in the co_await: GCC 12 would destroy the lambda twice.
    WaitCondition answered = WaitUntil([request] { return request->done(); });
    co_await answered;
    if (request->status() == 0) {
        isNetworkError = true;
    } else if (request->status() >= 400) {
        isHttpError = true;
    } else if (auto time = ParseServerTime(request->text())) {
        serverTime = *time;
        isCompleteLoaded = true;
    } else {
        // A reply we cannot read is the server's fault; counting it as time 0 would grant
        // or refuse rewards on a clock that was never there.
        services().log.Error("time service " + serverUri +
                             " sent no usable \"unixtime\": " + request->text().substr(0, 200));
        isHttpError = true;
    }
    isLoaded = true;
}

std::optional<int> DailyRewardComponent::ParseServerTime(const std::string& body) {
    auto reply = nlohmann::json::parse(body, nullptr, false);
    if (!reply.is_object()) return std::nullopt;
    auto time = reply.find("unixtime");
    if (time == reply.end() || !time->is_number_integer()) return std::nullopt;
    // The stored times are ints; a clock past their range (or before 1970) is not usable.
    const auto seconds = time->get<std::int64_t>();
    if (seconds <= 0 || seconds > INT_MAX) return std::nullopt;
    return static_cast<int>(seconds);
}

Routine DailyRewardComponent::CheckDailyReward(std::function<void(int)> callback) {
    while (!isLoaded) co_await Wait(0.25);
    if (isNetworkError) {
        callback(-1);
    } else if (isHttpError) {
        callback(-2);
    } else if (isCompleteLoaded) {
        CalculateDay();
        callback(dayInRow);
    }
}

void DailyRewardComponent::CalculateDay() {
    const std::int64_t difference = std::int64_t{serverTime} - lastReceiveBonusTime;
    // Stored values that no grant can have written (edited or damaged store): a day count
    // below 1 or at the end of its range, a last reward more than a day ahead of the clock.
    // Kept as they are they would lock the player out of rewards for good.
    const bool damaged =
        isLocalDataFounded && (dayInRow < 1 || dayInRow == INT_MAX || difference < -kDay);
    if (damaged) {
        services().log.Warning("daily reward: stored day " + std::to_string(dayInRow) +
                               " at time " + std::to_string(lastReceiveBonusTime) +
                               " cannot be right; a new series starts");
    }
    if (!isLocalDataFounded || damaged || difference > 2 * kDay) {
        dayInRow = 1;
        SetLastReceiveBonusTime();
    } else if (difference <= kDay) {
        dayInRow = 0;
    } else {
        // Exactly two days still continues the series.
        dayInRow += 1;
        SetLastReceiveBonusTime();
    }
}

void DailyRewardComponent::SetLastReceiveBonusTime() {
    lastReceiveBonusTime = serverTime;
    Prefs& prefs = services().plainPrefs();
    prefs.SetInt(localLastReceiveBonusTimeKey, lastReceiveBonusTime);
    prefs.SetInt(localDayInRowKey, dayInRow);
}

}  // namespace cr
