#include <gtest/gtest.h>

#include <string>

#include "auth/LoginThrottle.h"

namespace cr::hub {
namespace {

// Failed logins under as many fresh keys as the table holds must not lift a key's lock.
TEST(LoginThrottleTest, AFloodOfKeysLeavesALockInPlace) {
    LoginThrottle throttle(5, 900);
    for (int i = 0; i < 5; ++i) throttle.Failed("victim@example.com", 1000);
    ASSERT_FALSE(throttle.Allowed("victim@example.com", 1000));
    for (std::size_t i = 0; i < LoginThrottle::kMaxKeys + 500; ++i)
        throttle.Failed("stranger-" + std::to_string(i), 1001);
    EXPECT_FALSE(throttle.Allowed("victim@example.com", 1002));
    EXPECT_TRUE(throttle.Allowed("victim@example.com", 1000 + 900)) << "until its window ends";
}

}  // namespace
}  // namespace cr::hub
