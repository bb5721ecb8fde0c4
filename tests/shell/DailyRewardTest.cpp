/*
 * Sets up the daily reward's two components on an in-memory device and compares which event fires
 * and what stays in the store. A scene case builds a Rig, seeds the stored pair if it needs one,
 * calls Start, and then RunFor ticks frames until an outcome is recorded in `fired`. The clock is
 * either a plain number handed to the component or an HTTP address, and with an address real time
 * has to pass as well. The parsing of the server's answer is checked apart from this, without a
 * scene.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "online/HubProcess.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "shell/DailyReward.h"
#include "shell/DailyRewardComponent.h"

namespace cr {
namespace {

// Below INT_MAX (2,147,483,647) with room to spare: the furthest time used here, kNow + 72 hours =
// 1,800,259,200, still fits the stored int.
constexpr int kNow = 1'800'000'000;
constexpr int kHour = 3600;
// The tests write and read the store directly under these two keys, so they must match the
// component's spelling. With another spelling a seeded pair would look like a first run.
constexpr const char* kTimeKey = "DailyRewardLastTime";
constexpr const char* kDayKey = "DailyRewardDayInRow";

// The two components on one object, with seven day events and the outcome events recorded.
struct Rig {
    // The scene is built from *services, so services must be declared first. Members are destroyed
    // in reverse, which ends the scene while its services still exist.
    std::unique_ptr<Services> services = Services::InMemory();
    Scene scene{*services};
    std::vector<std::string> fired;
    DailyRewardComponent* component = nullptr;

    // Local mode at `time`, or the server at `uri`.
    void Start(int time, const std::string& uri = {}) {
        GameObject& object = scene.root().AddChild("DailyReward");
        // The object stays inactive while its fields and events are filled in, and is activated as
        // the last step, so that nothing starts with half a setup.
        object.SetActive(false);
        component = &object.AddComponent<DailyRewardComponent>();
        component->useLocalData = uri.empty();
        component->localTime = time;
        component->serverUri = uri;
        auto& reward = object.AddComponent<DailyReward>();
        // These handlers capture `this`, so a Rig must stay where it was built for as long as its
        // object can fire events.
        reward.httpError = {[this] { fired.push_back("httpError"); }};
        reward.notInternetConnection = {[this] { fired.push_back("notInternetConnection"); }};
        reward.rewardEarnedToday = {[this] { fired.push_back("rewardEarnedToday"); }};
        // Index 0 records "day1" and index 6 records "day7". `i` is captured by value, because a
        // reference would point to a loop variable that is gone when the event fires.
        for (int i = 1; i <= 7; ++i)
            reward.eventsDays.push_back(
                {[this, i] { fired.push_back("day" + std::to_string(i)); }});
        object.SetActive(true);
    }
    // Frames until an event fired, at most `seconds` of game time (real time passes too, for
    // requests to a server).
    void RunFor(double seconds) {
        // RunFor(1) allows 60 frames and RunFor(10) allows 600, which with the 5 ms sleeps is at
        // least 3 real seconds for a request. The loop stops after the frame that fired something,
        // so a second event in that same frame is still recorded and makes the comparison fail.
        for (int i = 0; i < static_cast<int>(seconds * 60) && fired.empty(); ++i) {
            scene.Tick(1.0 / 60);
            if (!component->useLocalData) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    Prefs& plain() { return services->plainPrefs(); }
};

// A row without a stored pair must be a granting one: when `granted` is false the final check
// reads the time out of `stored`.
struct DayRow {
    const char* name;
    std::optional<std::pair<int, int>> stored;  // (time, day) on the device before the start
    const char* event;
    int storedDayAfter;
    bool granted;  // the stored time becomes the server's
};

// The rows expect three ranges of elapsed time: up to 86,400 s the reward is already taken, above
// that and up to 172,800 s the series goes on, and beyond that it restarts at 1. 30 hours is
// 108,000 s, so day 3 becomes 4. The stored day keeps counting past 7 and only the event wraps:
// day 8 gives (8 - 1) % 7 + 1 = 1, day 14 gives 7.
TEST(DailyRewardTest, DayOfTheSeriesFromTheStoredPairAndTheServerClock) {
    const DayRow rows[] = {
        {"first run ever", std::nullopt, "day1", 1, true},
        {"3 hours later", std::pair{kNow - 3 * kHour, 1}, "rewardEarnedToday", 1, false},
        {"exactly one day", std::pair{kNow - 24 * kHour, 2}, "rewardEarnedToday", 2, false},
        {"30 hours after day 3", std::pair{kNow - 30 * kHour, 3}, "day4", 4, true},
        {"exactly two days continue", std::pair{kNow - 48 * kHour, 2}, "day3", 3, true},
        {"two days and a second: a gap", std::pair{kNow - 48 * kHour - 1, 2}, "day1", 1, true},
        {"72 hours: a gap", std::pair{kNow - 72 * kHour, 5}, "day1", 1, true},
        {"day 8 wraps to the first", std::pair{kNow - 25 * kHour, 7}, "day1", 8, true},
        {"day 14 is the seventh", std::pair{kNow - 25 * kHour, 13}, "day7", 14, true},
        {"clock an hour backwards", std::pair{kNow + kHour, 4}, "rewardEarnedToday", 4, false},
        // Damaged stores: values no grant writes start a new series rather than lock rewards.
        {"last reward days ahead", std::pair{kNow + 72 * kHour, 4}, "day1", 1, true},
        {"stored day 0", std::pair{kNow - 30 * kHour, 0}, "day1", 1, true},
        {"stored day negative", std::pair{kNow - 30 * kHour, -5}, "day1", 1, true},
        {"stored day at the end of int", std::pair{kNow - 30 * kHour, INT_MAX}, "day1", 1, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Rig rig;
        // Without a pair the keys stay absent instead of holding zeros, since a stored zero is a
        // different case from no record.
        if (row.stored) {
            rig.plain().SetInt(kTimeKey, row.stored->first);
            rig.plain().SetInt(kDayKey, row.stored->second);
        }
        rig.Start(kNow);
        rig.RunFor(1);
        // A wrong event ends the whole test, not only this row, while the two store checks below
        // report and let the next row run.
        ASSERT_EQ(rig.fired, std::vector<std::string>{row.event});
        EXPECT_EQ(rig.plain().GetInt(kDayKey), row.storedDayAfter);
        // A refused visit must leave the old time in place: if a look after 3 hours moved it to
        // now, the wait for the next reward would begin again.
        EXPECT_EQ(rig.plain().GetInt(kTimeKey), row.granted ? kNow : row.stored->first);
    }
}

// Both halves are needed to continue a series. Day 5 without a time gives day1, not day6, and a
// time stored as text is treated like a missing one and then overwritten by the granted number.
TEST(DailyRewardTest, HalfAStoredPairOrATextInItCountsAsNoRecord) {
    Rig onlyDay;
    onlyDay.plain().SetInt(kDayKey, 5);
    onlyDay.Start(kNow);
    onlyDay.RunFor(1);
    EXPECT_EQ(onlyDay.fired, std::vector<std::string>{"day1"});

    Rig textTime;
    textTime.plain().SetString(kTimeKey, "yesterday");
    textTime.plain().SetInt(kDayKey, 3);
    textTime.Start(kNow);
    textTime.RunFor(1);
    EXPECT_EQ(textTime.fired, std::vector<std::string>{"day1"});
    EXPECT_EQ(textTime.plain().GetInt(kTimeKey), kNow);
}

// The value must be a positive JSON integer that fits an int: 2147483647 passes, and one more is
// refused instead of wrapping to a negative time. The notation counts too, so 1.8e9 and the quoted
// number are refused although they name a usable moment. Other members beside unixtime are
// ignored.
TEST(DailyRewardTest, OnlyUsableUnixtimesAreAServerClock) {
    const std::pair<const char*, std::optional<int>> rows[] = {
        {R"({"unixtime": 1800000000})", 1800000000},
        {R"({"abbreviation":"UTC","unixtime":1766484000,"week_number":52})", 1766484000},
        {R"({"unixtime": 2147483647})", INT_MAX},
        {R"({"unixtime": 2147483648})", std::nullopt},  // past the stored int
        {R"({"unixtime": 0})", std::nullopt},
        {R"({"unixtime": -5})", std::nullopt},
        {R"({"unixtime": 1.8e9})", std::nullopt},
        {R"({"unixtime": "1800000000"})", std::nullopt},
        {R"({"datetime": "2026-12-23"})", std::nullopt},
        {"[1800000000]", std::nullopt},
        {"<html>503</html>", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [body, expected] : rows)
        EXPECT_EQ(DailyRewardComponent::ParseServerTime(body), expected) << body;
}

// Needs no hub, so it runs in every build, the sanitizer's too: the routine waiting for the
// answer holds the request in its wait condition, which must let go of it exactly once.
TEST(DailyRewardTest, AnUnreachableClockIsANetworkErrorStoringNothing) {
    Rig rig;
    // With nobody listening on the port no HTTP answer can come back, and that is what tells this
    // outcome from httpError.
    rig.Start(0, "http://127.0.0.1:" + std::to_string(test::FreeLoopbackPort()) + "/time");
    rig.RunFor(10);
    EXPECT_EQ(rig.fired, std::vector<std::string>{"notInternetConnection"});
    EXPECT_FALSE(rig.plain().HasKey(kTimeKey));
}

#ifdef CASEROLL_HUB_BINARY
TEST(DailyRewardTest, HubClockGrantsDayOneAndFailuresFireTheirEventsStoringNothing) {
    test::HubProcess hub(CASEROLL_HUB_BINARY);
    ASSERT_EQ(hub.error(), "");
    const std::string web = hub.Url().substr(0, hub.Url().size() - 4);  // without "/hub"

    Rig granted;
    granted.Start(0, web + "/time");
    granted.RunFor(10);
    ASSERT_EQ(granted.fired, std::vector<std::string>{"day1"}) << hub.Log();
    // The hub answers with the real time, not kNow, so the stored value is compared with this
    // machine's clock. The margin of 60 seconds covers the time spent between the answer and this
    // line.
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    EXPECT_NEAR(granted.plain().GetInt(kTimeKey), now, 60);

    // Here the hub does answer, but has nothing at this path, so the failure counts as an HTTP
    // error and not as a lost connection.
    Rig missing;
    missing.Start(0, web + "/no-such-service");
    missing.RunFor(10);
    EXPECT_EQ(missing.fired, std::vector<std::string>{"httpError"});
    EXPECT_FALSE(missing.plain().HasKey(kTimeKey));

    Rig unreachable;
    unreachable.Start(0, "http://127.0.0.1:" + std::to_string(test::FreeLoopbackPort()) + "/time");
    unreachable.RunFor(10);
    EXPECT_EQ(unreachable.fired, std::vector<std::string>{"notInternetConnection"});
    EXPECT_FALSE(unreachable.plain().HasKey(kTimeKey));
}
#endif

}  // namespace
}  // namespace cr
