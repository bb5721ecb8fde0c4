#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Component.h"

namespace cr {

class Http;
class HttpRequest;

// Asks the time service for the current time, keeps the last reward time and the day count in
// the plain preferences store, and works out which day of the series this start is.
class DailyRewardComponent : public Component {
public:
    // Ends by calling `callback` once: -1 transport failure, -2 server error, 0 already
    // rewarded within the last day, 1 or more the day to reward (already stored as granted).
    Routine CheckDailyReward(std::function<void(int)> callback);

    void LoadLocalData();
    void SendRequest();
    void CalculateDay();
    void SetLastReceiveBonusTime();

    // "unixtime" of a ServerTimeResponse; nothing when the body is not a usable reply.
    static std::optional<int> ParseServerTime(const std::string& body);

    int serverTime = 0;
    int lastReceiveBonusTime = 0;
    int dayInRow = 0;
    bool isNetworkError = false;
    bool isHttpError = false;
    bool isLoaded = false;
    bool isCompleteLoaded = false;
    bool isLocalDataFounded = false;

    std::string localLastReceiveBonusTimeKey = "DailyRewardLastTime";
    std::string localDayInRowKey = "DailyRewardDayInRow";
    std::string serverUri = "http://127.0.0.1:5000/time";
    bool useLocalData = false;
    int localTime = 0;

    DailyRewardComponent();
    ~DailyRewardComponent() override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Routine WaitForTime();

    std::unique_ptr<Http> http_;
    std::shared_ptr<HttpRequest> request_;
    bool requested_ = false;
};

}  // namespace cr
