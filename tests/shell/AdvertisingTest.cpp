// Rewarded videos, the consent and the rating prompt in the main scene, with a network the test
// drives and the scene's own player, buttons and panels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "items/Coins.h"
#include "items/Inventory.h"
#include "items/InventoryFixture.h"
#include "items/InventoryXml.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Button.h"
#include "scene/MainScene.h"
#include "shell/Advertising.h"
#include "shell/ScriptedAdNetwork.h"

namespace cr::test {
namespace {

using ::testing::ElementsAre;

constexpr const char* kConsent = "/Canvas/Modals/PanelPrivacyPolicy";
constexpr const char* kRating = "/Canvas/Modals/VoteMarket";
constexpr const char* kNotice = "/Canvas/Modals/NoVideoReady";
constexpr const char* kPlayer = "/AdPlayer/Screen";
constexpr const char* kSelling = "/Canvas/Modals/SellingWindow";

// Runs the real main scene on a temporary data folder. The constructor starts a game and the
// destructor stops it, and a test may call Start() again to play a restart with the same saved
// data.
class AdvertisingTest : public ::testing::Test {
protected:
    AdvertisingTest() { Start(); }
    ~AdvertisingTest() override { Stop(); }

    // One start of the game on the same data folder.
    void Start(float timeVote = 600) {
        // The old scene has to go before services is replaced, because it was built on the old
        // one. On the first call there is no scene and Stop() returns at once.
        Stop();
        services = Services::OnDisk(dir.path());
        services->application.urlOpener = [this](const std::string& url) { opened.push_back(url); };
        auto scripted = std::make_unique<ScriptedAdNetwork>();
        // The services own the network from SetAds() on, so this plain pointer is valid only until
        // the next start. Each start makes a new network, so its counters begin again.
        network = scripted.get();
        services->SetAds(std::move(scripted));
        scene = std::make_unique<Scene>(*services);
        SceneConfig config;
        config.timeVote = timeVote;
        // No hub and no web server: nothing but the test moves the wallet.
        config.hubUrl = "http://127.0.0.1:1/hub";
        // BuildMainScene returns an error text, which is empty on success.
        ASSERT_EQ(BuildMainScene(*scene, config), "");
        Frame();
    }

    // The daily reward's request to the (absent) time server is let land before the game goes:
    // the HTTP client does not take back a reply already on its way.
    void Stop() {
        if (!scene) return;
        // Forty rounds of 5 ms give the reply about 0.2 seconds to arrive and be handled.
        for (int i = 0; i < 40; ++i) {
            services->mainThread.Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        scene.reset();
    }
    void Frame() { scene->Tick(1.0 / 60); }
    // Adding 0.5 rounds to the nearest frame. Without it a product that lands just under 36, as
    // 0.6 * 60 might, would be cut to 35 frames.
    void Frames(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Frame();
    }
    // Throws rather than returning null, so a wrong path ends the test with the path in its
    // message.
    GameObject& At(const std::string& path) {
        GameObject* object = scene->Find(path);
        if (!object) throw std::runtime_error("no object " + path);
        return *object;
    }
    // An object that does not exist counts as not shown, so a false result covers both a hidden
    // panel and a removed card.
    bool Shown(const std::string& path) {
        GameObject* object = scene->Find(path);
        return object && object->activeInHierarchy();
    }
    // The assertion leaves only this helper, so the test itself runs on after a failed click.
    void Click(const std::string& path) {
        auto* button = At(path).GetComponent<Button>();
        ASSERT_TRUE(button && button->Click()) << path;
    }
    // The consent answered, so that the network runs.
    void Accept() { Click(std::string(kConsent) + "/Panel/Accept"); }
    // The spot on the player, run to its end (or not), then closed with the player's control.
    void WatchAndClose(bool toTheEnd) {
        ASSERT_TRUE(Shown(kPlayer)) << "the video plays";
        // Runs 0.2 seconds past the length of the spot, so that it has surely ended, or for only 2
        // seconds to leave it unfinished.
        Frames(toTheEnd ? ScriptedAdNetwork::kSpotSeconds + 0.2 : 2);
        Click(std::string(kPlayer) + "/Close");
    }
    // These look the component up each time, because a restart replaces the scene and would leave
    // a kept reference dangling.
    Coins& Wallet() { return *At("/Camera").GetComponent<Coins>(); }
    Advertising& Ads() { return *At("/Camera").GetComponent<Advertising>(); }
    Inventory& Store() { return *At("/Camera").GetComponent<Inventory>(); }
    // Saves a drop of the given item and returns the id it was stored under, which is read back
    // from the preferences.
    int Keep(int idItems) {
        pugi::xml_document drop = NewInventoryDrop(services->prefs(), idItems);
        EXPECT_TRUE(Store().SaveInventory(drop.first_child()));
        return services->prefs().GetInt("id");
    }
    std::string FileText() { return ReadFile(dir.path() / "Date.xml"); }

    TempDir dir;
    std::unique_ptr<Services> services;
    // Declared after services, so it is destroyed first; the scene refers to them.
    std::unique_ptr<Scene> scene;
    ScriptedAdNetwork* network = nullptr;
    std::vector<std::string> opened;
};

TEST_F(AdvertisingTest, TheFiveCoinVideoPaysFiveOnTheNextFrameOnceAndAsksForTheNext) {
    Accept();
    network->ready = true;
    const float before = Wallet().CoinsLoad();
    // Counted after the consent, because starting the network already asks for one video.
    const int caches = network->caches;
    Click("/Canvas/TopBar/VideoReward");
    EXPECT_EQ(network->shows, 1);
    WatchAndClose(true);
    EXPECT_FALSE(Shown(kPlayer));
    EXPECT_FLOAT_EQ(Wallet().CoinsLoad(), before) << "paid by the next frame, not by the report";
    Frame();
    EXPECT_FLOAT_EQ(Wallet().CoinsLoad(), before + 5);
    EXPECT_EQ(network->caches, caches + 1) << "the next video is asked for";
    Frames(1);
    EXPECT_FLOAT_EQ(Wallet().CoinsLoad(), before + 5) << "paid once";
    // The flag is static and outlives the scene, so one left set would carry over into the next
    // test.
    EXPECT_FALSE(Advertising::rewardVideo);
}

TEST_F(AdvertisingTest, AVideoClosedEarlyPaysNothingAndKeepsTheKind) {
    Accept();
    network->ready = true;
    const float before = Wallet().CoinsLoad();
    Ads().SellX2Reward(40);
    WatchAndClose(false);
    Frames(1);
    EXPECT_FLOAT_EQ(Wallet().CoinsLoad(), before);
    // Both the kind and its amount stay as they were asked for, and the wallet is untouched.
    EXPECT_TRUE(Ads().sellX2);
    EXPECT_FLOAT_EQ(Ads().amountSellX2, 40);
}

TEST_F(AdvertisingTest, SellX2RewardOf40PaysFortyAndLeavesTheInventoryAlone) {
    Accept();
    Keep(3);
    Keep(4);
    // The whole file is compared as text, so a drop removed, added or rewritten would show.
    const std::string inventory = FileText();
    network->ready = true;
    const float before = Wallet().CoinsLoad();
    Ads().SellX2Reward(40);
    WatchAndClose(true);
    Frame();
    EXPECT_FLOAT_EQ(Wallet().CoinsLoad(), before + 40);
    EXPECT_EQ(FileText(), inventory);
    EXPECT_FALSE(Ads().sellX2);
}

// A doubled prize sale asked for and never paid is not paid by the next 5-coin video.
TEST_F(AdvertisingTest, AnUnpaidDoubledSaleDoesNotRideOnTheNextVideo) {
    Accept();
    const float before = Wallet().CoinsLoad();
    Ads().SellX2Reward(40);  // no video ready
    EXPECT_TRUE(Shown(kNotice));
    Click(std::string(kNotice) + "/Panel/OkButton");
    network->ready = true;
    // The sale of 40 was refused but may still be remembered. This request has to take its place,
    // or the finished video would pay 40 coins instead of 5.
    Click("/Canvas/TopBar/VideoReward");
    WatchAndClose(true);
    Frame();
    EXPECT_FLOAT_EQ(Wallet().CoinsLoad(), before + 5);
}

TEST_F(AdvertisingTest, WithNoVideoReadyTheNoticeShowsAndAVideoIsAskedFor) {
    Accept();
    const float before = Wallet().CoinsLoad();
    const int caches = network->caches;
    Click("/Canvas/TopBar/VideoReward");
    EXPECT_TRUE(Shown(kNotice));
    EXPECT_FALSE(Shown(kPlayer));
    EXPECT_EQ(network->caches, caches + 1);
    Frames(1);
    EXPECT_FLOAT_EQ(Wallet().CoinsLoad(), before);
}

TEST_F(AdvertisingTest, TheNetworkStartsOnlyOnceTheConsentIsAnsweredAndWithThatAnswer) {
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "declined");
        // On the second pass the key holds the first answer, and removing it makes the consent
        // panel come up again.
        services->prefs().DeleteKey("PrivacyPolicy");
        Start();
        Frames(5);  // past the loading screen
        EXPECT_TRUE(Shown(kConsent));
        // Nothing of the network may run while the question is still open.
        EXPECT_EQ(network->initializations, 0);
        Click(std::string(kConsent) + "/Panel/PolicyLink");
        EXPECT_THAT(opened, ElementsAre("https://caseroll.example/privacy"));
        // Emptied so that the second pass again finds exactly one opened link.
        opened.clear();
        Click(std::string(kConsent) + (accept ? "/Panel/Accept" : "/Panel/Decline"));
        Frame();
        EXPECT_FALSE(Shown(kConsent));
        EXPECT_EQ(network->initializations, 1);
        // Declining starts the network too, but with the refusal handed on to it.
        EXPECT_EQ(network->consent, accept);
        EXPECT_EQ(network->appKey, BuiltAdAppKey());
        EXPECT_EQ(network->initTypes, 131);
        EXPECT_EQ(network->autoCacheTypes, 131);
        EXPECT_FALSE(network->autoCache);
        EXPECT_EQ(network->caches, 1) << "one video asked for";
        EXPECT_EQ(network->listener, &Ads());
        EXPECT_EQ(services->prefs().GetBool("PrivacyPolicy"), accept);
    }
}

TEST_F(AdvertisingTest, TheSecondStartAfterAcceptingShowsNoPanelAndStartsTheNetworkAtOnce) {
    Accept();
    Start();
    // Checked after the single frame that Start() runs, and again below once the loading screen is
    // past, when the panel would normally come up.
    EXPECT_FALSE(Shown(kConsent));
    EXPECT_EQ(network->initializations, 1);
    EXPECT_TRUE(network->consent);
    Frames(5);
    EXPECT_FALSE(Shown(kConsent));
}

TEST_F(AdvertisingTest, TheRatingPanelComesEveryTimeVoteSecondsUntilAVote) {
    // Replaces the default of 600 seconds, so that the panel comes within a short run.
    Start(60);
    Frames(59.5);
    EXPECT_FALSE(Shown(kRating));
    // 59.5 and 0.6 seconds, with the one frame from Start(), pass 60 by about a tenth of a second.
    // The two checks therefore pin the moment to within 0.6 seconds.
    Frames(0.6);
    EXPECT_TRUE(Shown(kRating));
    Click(std::string(kRating) + "/Panel/Later");
    EXPECT_FALSE(Shown(kRating));
    // The wait starts afresh when Later is clicked, so the same two steps bracket the second
    // showing.
    Frames(59.5);
    EXPECT_FALSE(Shown(kRating));
    Frames(0.6);
    EXPECT_TRUE(Shown(kRating)) << "60 s after it was postponed";
    Click(std::string(kRating) + "/Panel/Rate5");
    EXPECT_THAT(opened, ElementsAre("market://details?id=com.caseroll.game"));
    EXPECT_EQ(services->prefs().GetString("Vote"), "true");
    // 130 seconds hold two full periods, so a panel that was merely postponed would have come up.
    Frames(130);
    EXPECT_FALSE(Shown(kRating));
    // The new start has only the data folder to go by, so the vote must have been read back from
    // it.
    Start(60);
    Frames(130);
    EXPECT_FALSE(Shown(kRating)) << "never again after a vote";
}

// The selling window's doubled sale takes the skin only when a watched video pays it.
TEST_F(AdvertisingTest, TheSellingWindowsDoubledSaleTakesTheSkinOnlyWhenPaid) {
    Accept();
    // Drops of item 12 lie on both sides of the one to be sold, so taking the first or the last
    // drop by mistake would show in the file.
    Keep(12);
    const int sold = Keep(3);
    Keep(12);
    const std::string card = "/Canvas/Center/Inventory/Content/Drop_" + std::to_string(sold);
    Click("/Canvas/BottomBar/InventoryButton");
    Frame();
    Click(card);
    ASSERT_TRUE(Shown(kSelling));
    const float before = Wallet().CoinsLoad();
    const std::string inventory = FileText();

    Click(std::string(kSelling) + "/Panel/SellX2");  // no video ready
    EXPECT_TRUE(Shown(kNotice));
    Click(std::string(kNotice) + "/Panel/OkButton");
    network->ready = true;
    Click(std::string(kSelling) + "/Panel/SellX2");
    WatchAndClose(false);
    Frames(1);
    EXPECT_EQ(FileText(), inventory) << "no video, or one closed early, sells nothing";
    EXPECT_FLOAT_EQ(Wallet().CoinsLoad(), before);
    EXPECT_TRUE(Shown(kSelling));

    network->ready = true;
    Click(std::string(kSelling) + "/Panel/SellX2");
    WatchAndClose(true);
    Frames(1);
    // The sold drop is of item 3, so its price is read from that entry of the catalogue; the sale
    // pays twice that.
    const float price = Store().catalogue()->item[3].itemsPricent;
    EXPECT_FLOAT_EQ(Wallet().CoinsLoad(), before + price * 2);
    // Only the middle drop is gone. The other two keep ids 2 and 4, as the drops are not
    // renumbered after a sale.
    EXPECT_EQ(FileText(),
              "<root>\n  <InventoryDrop id=\"2\" idItems=\"12\" />\n"
              "  <InventoryDrop id=\"4\" idItems=\"12\" />\n</root>");
    EXPECT_FALSE(Shown(kSelling));
    EXPECT_FALSE(Shown(card));
}

}  // namespace
}  // namespace cr::test
