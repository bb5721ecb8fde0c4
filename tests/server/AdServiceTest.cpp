// The hub's rewarded-video service, asked by the game's own house ad network over loopback.
#include <gmock/gmock.h>

#include <thread>

#include "HubFixture.h"
#include "ads/AdService.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/ads/house/HouseAdNetwork.h"
#include "platform/http/Http.h"

namespace cr::hub::test {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

// Accepted because Adjust lists it in the hub's settings; Network sends it unless a test passes
// another key.
constexpr const char* kGameKey = "0123456789abcdef0123456789ABCDEF0123456789abcdef";

// Every report of the network, in order, by name.
struct Reports : RewardedVideoListener {
    void onRewardedVideoLoaded(bool) override { seen.push_back("loaded"); }
    void onRewardedVideoFailedToLoad() override { seen.push_back("failed to load"); }
    void onRewardedVideoShowFailed() override { seen.push_back("show failed"); }
    void onRewardedVideoShown() override { seen.push_back("shown"); }
    // The amount is cut to a whole number, so 5.0 is recorded as "finished 5 coins" and not with
    // the six decimals std::to_string gives a double.
    void onRewardedVideoFinished(double amount, const std::string& name) override {
        seen.push_back("finished " + std::to_string(static_cast<int>(amount)) + " " + name);
    }
    void onRewardedVideoClosed(bool finished) override {
        seen.push_back(finished ? "closed watched" : "closed early");
    }
    void onRewardedVideoExpired() override { seen.push_back("expired"); }
    std::vector<std::string> seen;
};

// Plays a spot at once: runs it to its end or not, then closes it.
struct InstantScreen : AdScreen {
    // Both callbacks run before Play returns, finished ahead of closed, so a test can read the
    // whole run of reports right after show() without draining the queue. The creative is copied,
    // which lets a test look at it after the showing is over.
    void Play(const AdCreative& creative, Playback playback) override {
        played = creative;
        // The finished callback may be unset, and calling an unset std::function throws, hence the
        // check. The closed callback is called whether or not the spot ran to its end.
        if (toTheEnd && playback.finished) playback.finished();
        playback.closed(toTheEnd);
    }
    bool toTheEnd = true;
    AdCreative played;
};

class AdServiceTest : public HubFixture {
protected:
    void Adjust(HubOptions& options) override { options.ads.appKeys = {kGameKey}; }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(hub_->Port()); }
    // The network keeps pointers to the fixture's reports and screen and reads its clock through
    // `this`, so it must not outlive the fixture. The tests hold it in a local for that reason.
    // The listener and the screen are set before initialize, so no report can come too early to be
    // recorded.
    std::unique_ptr<HouseAdNetwork> Network(bool consent, const std::string& key = kGameKey) {
        auto network =
            std::make_unique<HouseAdNetwork>(queue, log, Origin(), [this] { return clock; });
        network->setRewardedVideoCallbacks(&reports);
        network->SetScreen(&screen);
        // With automatic caching on, the network could ask for fills by itself, and the exact
        // request counts and report lists in the tests would no longer hold.
        network->setAutoCache(131, false);
        network->initialize(key, 131, consent);
        return network;
    }
    // Drains the game's queue until the reports reach `count`, as the frame loop would.
    void AwaitReports(std::size_t count) {
        // Gives up after 1000 rounds of 5 ms, about five seconds, without failing the test; the
        // caller's own expectation has to notice a missing report. The count is the total since
        // the list was last cleared, not the number of new reports.
        for (int i = 0; i < 1000 && reports.seen.size() < count; ++i) {
            queue.Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Compared as a set of members, whatever their order.
    nlohmann::json Stats() {
        // The reply is awaited while draining the queue, because the client was built on that
        // queue. Parsing runs with exceptions off: a reply that is not JSON gives a discarded
        // value, which fails the comparison instead of throwing out of the test.
        auto reply = http.Get(Origin() + "/ads/stats");
        for (int i = 0; i < 1000 && !reply->done(); ++i) {
            queue.Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return nlohmann::json::parse(reply->text(), nullptr, false);
    }
    // The counts once they are `expected`, or as they are after a few seconds.
    nlohmann::json AwaitStats(const nlohmann::json& expected) {
        nlohmann::json stats;
        // Impressions and completions travel in requests of their own and may reach the hub after
        // the showing has ended, so one look could be too early. The last counts fetched are
        // returned even if they never match, and the failed comparison then prints them.
        for (int i = 0; i < 200 && (stats = Stats()) != expected; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return stats;
    }
    // Caches, shows and closes one video.
    void WatchOne(HouseAdNetwork& network) {
        // Counting from the present length lets a test call this several times on one list. The
        // assertion below leaves only this helper; the calling test goes on.
        const std::size_t before = reports.seen.size();
        network.cache(128);
        AwaitReports(before + 1);
        ASSERT_TRUE(network.isLoaded(128)) << reports.seen.back();
        network.show(128);
    }

    // Must stay above `http`, which is constructed from it and is destroyed before it.
    MainThreadQueue queue;
    Log log;
    Http http{queue};
    Reports reports;
    InstantScreen screen;
    // The time every network of this fixture reads. It stands still unless a test moves it, so a
    // fill cannot expire because the machine is slow.
    double clock = 0;
};

TEST_F(AdServiceTest, AFillIsAHouseSpotOfTheGamesArtAndItsShowingIsCountedPerConsent) {
    auto consenting = Network(true);
    WatchOne(*consenting);
    EXPECT_THAT(reports.seen, ElementsAre("loaded", "shown", "finished 5 coins", "closed watched"));
    const AdCreative& spot = screen.played;
    EXPECT_GE(spot.seconds, 5);
    EXPECT_LE(spot.seconds, 15);
    // Stops the test here if there are too few pictures, since the lines below index the first
    // two.
    ASSERT_GE(spot.pictures.size(), 3u);
    EXPECT_THAT(spot.pictures.front(), StartsWith("cases/"));
    EXPECT_THAT(spot.pictures[1], StartsWith("skins/"));
    EXPECT_FALSE(spot.captionRu.empty());
    EXPECT_FALSE(spot.captionEn.empty());
    EXPECT_NE(spot.captionRu, spot.captionEn);

    auto declining = Network(false);
    // The screen is shared by both networks. From here on it closes without calling finished,
    // which is why two showings without consent give 2 impressions but 0 completions.
    screen.toTheEnd = false;
    WatchOne(*declining);
    WatchOne(*declining);
    const auto expected = nlohmann::json::parse(R"({
        "consent": {"requests": 1, "fills": 1, "impressions": 1, "completions": 1},
        "noConsent": {"requests": 2, "fills": 2, "impressions": 2, "completions": 0}})");
    // Whole objects are compared, so a count landing under the wrong consent, or a member nobody
    // expected, fails as well.
    EXPECT_EQ(AwaitStats(expected), expected);
}

class AdsOffTest : public AdServiceTest {
    void Adjust(HubOptions& options) override {
        // Keeps the valid key in the settings, so the refusal comes from the switch below and not
        // from an unknown key.
        AdServiceTest::Adjust(options);
        options.ads.enabled = false;
    }
};

TEST_F(AdsOffTest, NothingIsFilledAndNothingCanBeShown) {
    auto network = Network(true);
    network->cache(128);
    AwaitReports(1);
    EXPECT_FALSE(network->isLoaded(128));
    network->show(128);
    EXPECT_THAT(reports.seen, ElementsAre("failed to load", "show failed"));
    EXPECT_EQ(Stats()["consent"]["fills"], 0);
}

TEST_F(AdServiceTest, AnUnknownApplicationKeyGetsNoFill) {
    for (const std::string& key : {std::string(48, 'a'), std::string("short"), std::string()}) {
        // The list belongs to the fixture and outlives each round. Left uncleared, the second
        // round's AwaitReports(1) would return at once on the first round's report.
        reports.seen.clear();
        auto network = Network(true, key);
        network->cache(128);
        AwaitReports(1);
        EXPECT_THAT(reports.seen, ElementsAre("failed to load")) << key;
        EXPECT_FALSE(network->isLoaded(128));
    }
}

TEST_F(AdServiceTest, AFillNotShownInTimeExpiresAndCannotBeShown) {
    auto network = Network(true);
    network->cache(128);
    AwaitReports(1);
    ASSERT_TRUE(network->isLoaded(128));
    // Moves past the life of the fill in one step. The queue is not drained afterwards, so the
    // expiry has to be noticed by the calls below, and it is reported once although both isLoaded
    // and show meet the expired fill.
    clock += 601;
    EXPECT_FALSE(network->isLoaded(128));
    network->show(128);
    EXPECT_THAT(reports.seen, ElementsAre("loaded", "expired", "show failed"));
}

TEST(AdServiceStockTest, PastTheHoursStockThereIsNoneLeft) {
    AdSettings settings;
    settings.appKeys = {kGameKey};
    // A stock of one: the first fill takes it, and the second, asked within the same hour, is told
    // "none left".
    settings.fillsPerHour = 1;
    HouseAdMaker maker;
    ASSERT_EQ(maker.Load(CASEROLL_CONTENT_DIR), "");
    AdService service(settings, std::move(maker));
    EXPECT_EQ(Json::parse(service.Fill(kGameKey, 128, true))["fill"], true);
    EXPECT_EQ(Json::parse(service.Fill(kGameKey, 128, true)),
              Json({{"fill", false}, {"reason", "none left"}}));
    EXPECT_EQ(Json::parse(service.Fill(kGameKey, 3, true))["fill"], false) << "interstitials";
    EXPECT_FALSE(service.Event("no such fill", "impression"));
}

// The game tells the impression and the completion over two requests at once: either may land
// first, and each spot is counted once as shown and once as watched.
TEST(AdServiceEventTest, ACompletionBeforeItsImpressionCountsBothOnce) {
    AdSettings settings;
    settings.appKeys = {kGameKey};
    HouseAdMaker maker;
    ASSERT_EQ(maker.Load(CASEROLL_CONTENT_DIR), "");
    AdService service(settings, std::move(maker));
    const std::string id = Json::parse(service.Fill(kGameKey, 128, true))["id"];
    // Event returns whether it counted anything. The early completion counts one impression and
    // one completion; the two calls after it return false and leave both at 1.
    EXPECT_TRUE(service.Event(id, "completion"));
    EXPECT_FALSE(service.Event(id, "impression")) << "already counted with the completion";
    EXPECT_FALSE(service.Event(id, "completion"));
    const Json consent = Json::parse(service.Stats())["consent"];
    EXPECT_EQ(consent["impressions"], 1);
    EXPECT_EQ(consent["completions"], 1);
}

// What the client makes of replies that are not a spot it can show: no spot, and a reason.
TEST(HouseAdFillTest, RepliesThatAreNotAShowableSpotAreRefused) {
    const std::string good =
        R"({"fill":true,"id":"f1","pictures":["cases/a"],"caption":{"ru":"р","en":"e"},)"
        R"("seconds":8,"expiresIn":600,"reward":{"amount":5,"name":"coins"}})";
    std::string why;
    // The unchanged reply must parse first. Only then does a refusal below prove that the one
    // altered part was the cause.
    ASSERT_TRUE(HouseAdNetwork::ParseFill(good, why)) << why;
    struct Case {
        std::string reply, reason;
    };
    // The last three cases each alter a copy of the good reply: "8," first occurs at the seconds,
    // which become 0 or 9999, and the 11 characters of the picture list become an empty list. A
    // refusal by the hub passes on the hub's own reason.
    const Case cases[] = {
        {"<html>", "the reply is not JSON"},
        {R"({"fill":false,"reason":"none left"})", "none left"},
        {R"({"fill":true,"id":"f1"})", "the fill cannot be read"},
        {R"({"fill":true,"id":7,"pictures":[],"caption":{},"seconds":8})",
         "the fill cannot be read"},
        {std::string(good).replace(good.find("8,"), 1, "0"), "the fill is not a spot"},
        {std::string(good).replace(good.find("8,"), 1, "9999"), "the fill is not a spot"},
        {std::string(good).replace(good.find(R"(["cases/a"])"), 11, "[]"),
         "the fill is not a spot"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(HouseAdNetwork::ParseFill(c.reply, why)) << c.reply;
        EXPECT_THAT(why, StartsWith(c.reason)) << c.reply;
    }
}

}  // namespace
}  // namespace cr::hub::test
