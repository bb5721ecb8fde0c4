// The hub's plain HTTP services for the game, asked over loopback with the game's own client:
// the clock of the daily reward and the promo codes.
#include <algorithm>
#include <regex>
#include <thread>

#include "HubFixture.h"
#include "platform/http/Http.h"
#include "store/OpenStore.h"
#include "web/PromoCodes.h"

namespace cr::hub::test {
namespace {

class WebRoutesTest : public HubFixture {
protected:
    // Asks the hub for its port on every call, because a test may replace hub_ on the way.
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(hub_->Port()) + path;
    }
    // Drains the client's queue on the test's own thread, up to 1000 times with 5 ms between, so
    // it gives up after about five seconds. A request that never finishes fails the expectation
    // but is still returned.
    std::shared_ptr<cr::HttpRequest> Wait(std::shared_ptr<cr::HttpRequest> request) {
        for (int i = 0; i < 1000 && !request->done(); ++i) {
            queue.Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(request->done()) << request->url();
        return request;
    }
    std::shared_ptr<cr::HttpRequest> Redeem(const std::string& code) {
        return Wait(http.PostForm(Url("/kestrel/chekpromo.php"), {{"promo_kod", code}}));
    }
    // What the game does with the reply: skip six bytes, '+' back to '"', parse.
    static Json Decode(const cr::HttpRequest& reply) {
        // substr throws when its start lies past the end, so the offset is capped at the length. A
        // reply shorter than six bytes then fails this expectation and parses as a discarded value
        // instead of ending the test with an exception.
        EXPECT_GE(reply.text().size(), 6u);
        std::string json = reply.text().substr(std::min<std::size_t>(6, reply.text().size()));
        std::replace(json.begin(), json.end(), '+', '"');
        return Json::parse(json, nullptr, false);
    }
    // Opened on the hub's own store address at first use, beside the running hub. Later calls keep
    // that first store, so a test that changes options_.store must restart the hub before it calls
    // this.
    PromoCodes& Codes() {
        if (!codes) codes = std::make_unique<PromoCodes>(hub_->Options().store);
        return *codes;
    }

    // Declared before http, which is built on it and must be destroyed first.
    MainThreadQueue queue;
    cr::Http http{queue};
    std::unique_ptr<PromoCodes> codes;
};

TEST_F(WebRoutesTest, TimeIsTheHubClockInUnixSeconds) {
    auto reply = Wait(http.Get(Url("/time")));
    ASSERT_TRUE(reply->ok()) << reply->error();
    EXPECT_EQ(Json::parse(reply->text()), Json({{"unixtime", now_.load()}}));
    // The clock is for reading only, so a POST is refused with 405 Method Not Allowed.
    EXPECT_EQ(Wait(http.PostForm(Url("/time"), {}))->status(), 405);
}

TEST_F(WebRoutesTest, ACodeGrantsItsAmountUntilItsRedemptionsAreUsedUp) {
    // After the id and the code come the amount, the redemptions left and the expiry, where 0
    // means that the code does not expire.
    ASSERT_TRUE(Codes().Create({0, "WELCOME", 100, 2, 0}));
    EXPECT_FALSE(Codes().Create({0, "WELCOME", 5, 5, 0})) << "a code is made once";

    Json first = Decode(*Redeem("welcome"));  // upper case is the code's own form
    EXPECT_EQ(first, Json({{"error", false},
                           {"errorText", ""},
                           {"id", 1},
                           {"promo_kod", "WELCOME"},
                           {"amount", 100},
                           {"quantity", 1}}));
    // The quantity in a reply is what remains after that redemption: 2 became 1 above and becomes
    // 0 here, so the third attempt is refused with an amount of 0.
    EXPECT_EQ(Decode(*Redeem("WELCOME"))["quantity"], 0);
    Json third = Decode(*Redeem("WELCOME"));
    EXPECT_EQ(third["error"], true);
    EXPECT_EQ(third["errorText"], "промокод закончился.");
    EXPECT_EQ(third["amount"], 0);
}

TEST_F(WebRoutesTest, TheLogNamesARedeemedCodeByItsIdAndAShortHashOnly) {
    ASSERT_TRUE(Codes().Create({0, "SECRETGIFT", 10, 5, 0}));
    const int id = Codes().List().front().id;
    // Capturing starts after the code is made, so the expectations judge only what the redemption
    // logs. Both spellings are searched for, as the request is in lower case and the code in upper
    // case.
    testing::internal::CaptureStderr();
    Json reply = Decode(*Redeem("secretgift"));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(reply["amount"], 10);
    EXPECT_EQ(log.find("SECRETGIFT"), std::string::npos) << log;
    EXPECT_EQ(log.find("secretgift"), std::string::npos) << log;
    EXPECT_TRUE(std::regex_search(
        log, std::regex("promo code " + std::to_string(id) + R"( \([0-9a-f]{8}\) redeemed)")))
        << log;
}

TEST_F(WebRoutesTest, UnknownExpiredAndMalformedCodesAreRefusedAndChangeNothing) {
    // An expiry equal to the present second already counts as expired, while LIVE has 60 seconds
    // left.
    ASSERT_TRUE(Codes().Create({0, "OLD", 50, 10, now_.load()}));
    ASSERT_TRUE(Codes().Create({0, "LIVE", 50, 10, now_.load() + 60}));
    const std::pair<std::string, std::string> rows[] = {
        {"NOPE", "промокод не найден."},
        {"OLD", "срок действия промокода истёк."},
        {"LIVE' OR '1'='1", "промокод не найден."},
        {"LIVE\"", "промокод не найден."},
        {"LIVE+", "промокод не найден."},
        {"", "промокод не найден."},
        {std::string(33, 'A'), "промокод не найден."},
    };
    for (const auto& [code, text] : rows) {
        Json reply = Decode(*Redeem(code));
        EXPECT_EQ(reply["error"], true) << code;
        EXPECT_EQ(reply["errorText"], text) << code;
    }
    // Neither code may have lost a redemption, LIVE included, although three of the refused
    // strings begin with its name.
    for (const auto& code : Codes().List()) EXPECT_EQ(code.quantity, 10) << code.code;

    // A form without the promo_kod field is a bad request, unlike an empty promo_kod, which gets
    // the ordinary refusal above.
    EXPECT_EQ(Wait(http.PostForm(Url("/kestrel/chekpromo.php"), {{"code", "LIVE"}}))->status(),
              400);
    auto huge = Wait(http.PostForm(Url("/kestrel/chekpromo.php"),
                                   {{"promo_kod", std::string(100 * 1024, 'A')}}));
    EXPECT_FALSE(huge->ok()) << "a body past the hub's limit is not read";
}

TEST_F(WebRoutesTest, ManyAtOnceNeverTakeMoreThanTheQuantity) {
    ASSERT_TRUE(Codes().Create({0, "RUSH", 10, 5, 0}));
    std::vector<std::shared_ptr<cr::HttpRequest>> replies;
    // All twenty are sent before the first is waited for, so that they can overlap at the hub.
    // With a quantity of 5, exactly 5 must succeed.
    for (int i = 0; i < 20; ++i)
        replies.push_back(http.PostForm(Url("/kestrel/chekpromo.php"), {{"promo_kod", "RUSH"}}));
    int granted = 0;
    for (auto& reply : replies) granted += Decode(*Wait(reply))["error"] == false ? 1 : 0;
    EXPECT_EQ(granted, 5);
}

TEST_F(WebRoutesTest, AnAddressThatKeepsGuessingIsToldToWait) {
    ASSERT_TRUE(Codes().Create({0, "REAL", 10, 100, 0}));
    std::vector<std::string> texts;
    for (int i = 0; i < 22; ++i)
        texts.push_back(Decode(*Redeem("GUESS" + std::to_string(i)))["errorText"]);
    // Guesses 0 to 19 get the usual answer, so the limit falls on the twenty-first, at index 20.
    EXPECT_EQ(texts[19], "промокод не найден.");
    EXPECT_EQ(texts[20], "слишком много попыток, попробуйте позже.");
    Json real = Decode(*Redeem("REAL"));
    EXPECT_EQ(real["error"], true) << "not even a real code gets through while waiting";
    EXPECT_EQ(Codes().List().front().quantity, 100);
}

TEST_F(WebRoutesTest, CodesJoinAnExistingSqliteStoreAndOutliveARestart) {
    hub_.reset();
    const std::string path = (dir_ / "old.sqlite").string();
    int id = 0;
    {
        auto old = OpenStore("sqlite:" + path);
        ASSERT_EQ(old->CreateAccount({"a@b.c", "Old", "old", "hash", 0, 0}, id),
                  Store::CreateOutcome::Created);
    }
    options_.store = "sqlite:" + path;
    RestartHub();
    ASSERT_TRUE(Codes().Create({0, "KEEP", 7, 3, 0}));
    // The second restart means that the code must come from the file, not from the memory of the
    // hub that ran when it was made.
    RestartHub();
    EXPECT_EQ(Decode(*Redeem("KEEP"))["amount"], 7);
    EXPECT_TRUE(OpenStore("sqlite:" + path)->FindById(id).has_value());
}

}  // namespace
}  // namespace cr::hub::test
