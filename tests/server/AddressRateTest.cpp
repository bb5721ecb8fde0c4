#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "net/AddressRate.h"

namespace cr::hub {
namespace {

// A flood of fresh addresses must neither lift the limit of an address that used its burst nor
// grow the table past its bound; each stranger still gets its own first request.
TEST(AddressRateTest, AFloodOfAddressesKeepsALimitedOneLimitedInBoundedMemory) {
    AddressRate rate(1.0 / 60, 2);
    EXPECT_TRUE(rate.Allow("203.0.113.9"));
    EXPECT_TRUE(rate.Allow("203.0.113.9"));
    EXPECT_FALSE(rate.Allow("203.0.113.9"));

    int strangersRefused = 0;
    for (std::size_t i = 0; i < AddressRate::kMaxAddresses + 500; ++i)
        if (!rate.Allow("stranger-" + std::to_string(i))) ++strangersRefused;
    EXPECT_EQ(strangersRefused, 0);
    EXPECT_LE(rate.Tracked(), AddressRate::kMaxAddresses);
    EXPECT_FALSE(rate.Allow("203.0.113.9"));
}

TEST(AddressRateTest, AnAddressWhoseBucketFilledUpIsForgotten) {
    AddressRate rate(1000, 1);
    EXPECT_TRUE(rate.Allow("a"));
    EXPECT_FALSE(rate.Allow("a"));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(rate.Allow("b"));
    EXPECT_EQ(rate.Tracked(), 1u) << "a's bucket is full again";
    EXPECT_TRUE(rate.Allow("a"));
}

}  // namespace
}  // namespace cr::hub
