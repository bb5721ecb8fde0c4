// Behind a load balancer the per-address limits and the log must see the client, and only the
// load balancer may say who that is: X-Forwarded-For from anyone else is ignored.
#include <gtest/gtest.h>

#include <stdexcept>

#include "HubFixture.h"
#include "net/AddressList.h"

namespace cr::hub::test {
namespace {

TEST(AddressListTest, TheClientIsTheLastAddressNoTrustedProxyAdded) {
    const AddressList proxies({"10.0.0.1", "::1", "10.0.0.2"});
    struct Case {
        const char* peer;
        const char* forwardedFor;
        const char* client;
    } cases[] = {
        {"203.0.113.5", "198.51.100.9", "203.0.113.5"},  // not a proxy: its header is ignored
        {"10.0.0.1", "", "10.0.0.1"},                    // the proxy's own request
        {"10.0.0.1", "198.51.100.9", "198.51.100.9"},
        {"10.0.0.1", " 1.2.3.4 , 198.51.100.9 ", "198.51.100.9"},  // the client wrote 1.2.3.4
        {"10.0.0.1", "198.51.100.9, 10.0.0.2", "198.51.100.9"},    // two proxies in a row
        {"10.0.0.1", "10.0.0.2", "10.0.0.2"},                      // nothing behind the proxies
        {"10.0.0.1", "198.51.100.9, garbage", "10.0.0.1"},  // not an address: the proxy is known
        {"10.0.0.1", "198.51.100.9:4000", "10.0.0.1"},
        {"10.0.0.1", "2001:db8::7", "2001:db8::7"},
        {"::ffff:10.0.0.1", "198.51.100.9", "198.51.100.9"},  // an IPv4 peer on an IPv6 socket
        {"::1", "::ffff:198.51.100.9", "198.51.100.9"},
        {"10.0.0.1", ",,,", "10.0.0.1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClientBehind(proxies, c.peer, c.forwardedFor), c.client)
            << c.peer << " / " << c.forwardedFor;
    }
    EXPECT_EQ(ClientBehind(AddressList(), "10.0.0.1", "198.51.100.9"), "10.0.0.1");
    EXPECT_THROW(AddressList({"haproxy.local"}), std::invalid_argument);
    EXPECT_TRUE(proxies.Contains("::ffff:10.0.0.2"));
    EXPECT_FALSE(proxies.Contains("10.0.0.3"));
}

// The promo form allows an address 20 attempts at once. Behind the trusted proxy (this test's
// loopback) each client has its own; a client's own header does not get it more.
class TrustedProxyHubTest : public HubFixture {
protected:
    void Adjust(HubOptions& options) override { options.trustedProxies = {"127.0.0.1"}; }

    bool Throttled(const RawHeaders& headers) {
        auto reply = RawHttp(
            hub_->Port(), "POST", "/kestrel/chekpromo.php",
            [&] {
                RawHeaders all = headers;
                all.emplace_back("Content-Type", "application/x-www-form-urlencoded");
                return all;
            }(),
            "promo_kod=NOSUCHCODE");
        return reply.body.find("слишком много попыток") != std::string::npos;
    }
};

TEST_F(TrustedProxyHubTest, LimitsHoldPerClientBehindTheProxy) {
    int throttled = 0;
    for (int i = 0; i < 25; ++i)
        if (Throttled({{"X-Forwarded-For", "198.51.100.1"}})) ++throttled;
    EXPECT_GE(throttled, 4);
    // The same client writing another address first, as a proxy appends the real one.
    EXPECT_TRUE(Throttled({{"X-Forwarded-For", "203.0.113.77, 198.51.100.1"}}));
    EXPECT_TRUE(
        Throttled({{"X-Forwarded-For", "203.0.113.77"}, {"X-Forwarded-For", "198.51.100.1"}}));
    EXPECT_FALSE(Throttled({{"X-Forwarded-For", "198.51.100.2"}})) << "another client";
    EXPECT_FALSE(Throttled({})) << "the proxy's own address";
}

}  // namespace
}  // namespace cr::hub::test
