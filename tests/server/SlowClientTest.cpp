#include <gtest/gtest.h>

#include "HubFixture.h"

namespace cr::hub::test {
namespace {

// A small send buffer and no rate limit, so a client that stops reading fills it quickly.
class SlowClientTest : public HubFixture {
protected:
    void Adjust(HubOptions& options) override {
        options.limits.sendBuffer = 4 * 1024;
        options.limits.maxRate = 0;
    }
};

TEST_F(SlowClientTest, ClientThatStopsReadingIsDroppedAndOthersAreServed) {
    auto slow = Connect();
    int id = Register(*slow, "slow@example.com", "Slowpoke")["Id"];
    auto other = Connect();
    std::string update =
        CompactText(Json{{"type", 1},
                         {"target", "UpdateInfo"},
                         {"arguments", Json::array({Json{{"IdUser", id}, {"InfoUpdate", 0}}})}}) +
        '\x1e';
    std::string frame;
    for (int i = 0; i < 200; ++i) frame += update;
    // About 2 KB of reply for each of these; the socket buffers hold a few megabytes at most.
    for (int i = 0; i < 60; ++i) slow->SendText(frame);
    EXPECT_TRUE(slow->WaitClosed(30s));
    other->Send("Authorization",
                Json::array({Json{{"Mail", "slow@example.com"}, {"Password", kPassword}}}));
    EXPECT_EQ(other->Expect("SuccessfulAuthorization")[0]["Id"], id);
}

}  // namespace
}  // namespace cr::hub::test
