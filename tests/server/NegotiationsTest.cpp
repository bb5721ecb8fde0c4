/*
 * Checks the limits on connection offers by calling Negotiations directly with handmade requests,
 * without a hub or a socket. Each test has its own instance and reads the outcome from the HTTP
 * status: 200 for an offer, 429 when the address has had enough, 503 when the table is full.
 * Tokens from accepted replies then go to Claim.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "net/Negotiations.h"
#include "online/models/Json.h"

namespace cr::hub {
namespace {

HttpRequest NegotiateFrom(const std::string& address) {
    HttpRequest request;
    request.method = "POST";
    request.path = "/hub/negotiate";
    request.query = {{"negotiateVersion", "1"}};
    request.remoteAddress = address;
    return request;
}

std::string TokenOf(const HttpReply& reply) {
    return Json::parse(reply.body).value("connectionToken", "");
}

TEST(NegotiationsTest, OneAddressFloodingLeavesRoomForEveryoneElse) {
    Negotiations negotiations;
    int refused = 0;
    for (int i = 0; i < 50200; ++i)
        if (negotiations.Negotiate(NegotiateFrom("203.0.113.9")).status == 429) ++refused;
    // Out of 50200 requests, fewer than 1200 may be accepted under the default limits.
    EXPECT_GT(refused, 49000);

    auto reply = negotiations.Negotiate(NegotiateFrom("198.51.100.4"));
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_TRUE(negotiations.Claim(TokenOf(reply)));
}

TEST(NegotiationsTest, AnAddressHoldsItsShareOfLiveOffersAndAClaimedOneEndsAtOnce) {
    Negotiations::Limits limits;
    limits.maxPerAddress = 2;
    limits.perSecond = 0;
    Negotiations negotiations(limits);
    auto first = negotiations.Negotiate(NegotiateFrom("a"));
    EXPECT_EQ(negotiations.Negotiate(NegotiateFrom("a")).status, 200);
    EXPECT_EQ(negotiations.Negotiate(NegotiateFrom("a")).status, 429);

    // Claiming leaves one live offer of the two allowed, which is why the last request here
    // succeeds.
    EXPECT_TRUE(negotiations.Claim(TokenOf(first)));
    EXPECT_FALSE(negotiations.Claim(TokenOf(first))) << "a token opens one connection";
    EXPECT_EQ(negotiations.Negotiate(NegotiateFrom("a")).status, 200);
}

TEST(NegotiationsTest, RefusalsByRateByShareAndWhenTheTableIsFull) {
    Negotiations::Limits limits;
    // Two offers from a and one from b fill the three places, so c is refused on its first
    // request. The refused third request from a must not take a place, or b would fail.
    limits.maxPending = 3;
    limits.perSecond = 1;
    limits.burst = 2;
    Negotiations negotiations(limits);
    EXPECT_EQ(negotiations.Negotiate(NegotiateFrom("a")).status, 200);
    EXPECT_EQ(negotiations.Negotiate(NegotiateFrom("a")).status, 200);
    EXPECT_EQ(negotiations.Negotiate(NegotiateFrom("a")).status, 429) << "beyond the burst";
    EXPECT_EQ(negotiations.Negotiate(NegotiateFrom("b")).status, 200);
    EXPECT_EQ(negotiations.Negotiate(NegotiateFrom("c")).status, 503) << "the table is full";
}

TEST(NegotiationsTest, AnExpiredOfferGivesItsPlaceBack) {
    Negotiations::Limits limits;
    limits.maxPerAddress = 1;
    limits.perSecond = 0;
    limits.lifetimeMs = 0;
    Negotiations negotiations(limits);
    auto stale = negotiations.Negotiate(NegotiateFrom("a"));
    // With a lifetime of 0 the offer runs out as soon as the clock moves on, which the pause
    // ensures.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(negotiations.Negotiate(NegotiateFrom("a")).status, 200);
    EXPECT_FALSE(negotiations.Claim(TokenOf(stale)));
}

}  // namespace
}  // namespace cr::hub
