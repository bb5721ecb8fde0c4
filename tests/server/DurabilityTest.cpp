#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <memory>

#include "HubTestClient.h"
#include "online/HubProcess.h"
#include "store/OpenStore.h"

namespace cr::hub::test {
namespace {

// Under a steady stream of updates from several players, kill -9 the hub at a moment when
// updates are still on their way: every count a reply showed must be in the store after.
TEST(DurabilityTest, EveryAcknowledgedUpdateSurvivesKill) {
    cr::test::HubProcess hub(CASEROLL_HUB_BINARY, {"--hash-cost", "minimal"});
    ASSERT_EQ(hub.error(), "");

    struct Player {
        std::unique_ptr<HubTestClient> client;
        int id = 0;
        int acknowledged = 0;  // the highest OpenCases a reply showed
    };
    std::vector<Player> players(6);
    for (std::size_t i = 0; i < players.size(); ++i) {
        auto& p = players[i];
        p.client = std::make_unique<HubTestClient>(hub.port());
        std::string name = "durable" + std::to_string(i);
        p.client->Send("Registration", Json::array({Json{{"Mail", name + "@example.com"},
                                                         {"Nicename", name},
                                                         {"Password", "correct horse"},
                                                         {"Password2", "correct horse"}}}));
        p.id = p.client->Expect("SuccessfulRegistration")[0]["Id"];
    }
    auto update = [](Player& p) {
        p.client->Send("UpdateInfo", Json::array({Json{{"IdUser", p.id}, {"InfoUpdate", 0}}}));
    };
    auto acknowledge = [](Player& p) {
        int count = p.client->Expect("UpdateInfo")[0]["OpenCases"];
        p.acknowledged = std::max(p.acknowledged, count);
    };
    constexpr int kInFlight = 4;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    while (std::chrono::steady_clock::now() < until) {
        for (auto& p : players) {
            for (int i = 0; i < kInFlight; ++i) update(p);
        }
        for (auto& p : players) {
            for (int i = 0; i < kInFlight; ++i) acknowledge(p);
        }
    }
    // A last round, of which only the first replies are read before the kill.
    for (auto& p : players) {
        for (int i = 0; i < kInFlight; ++i) update(p);
    }
    for (auto& p : players) acknowledge(p);
    ::kill(hub.pid(), SIGKILL);
    // Dead, but left for the process object to reap.
    siginfo_t info{};
    ::waitid(P_PID, static_cast<id_t>(hub.pid()), &info, WEXITED | WNOWAIT);

    auto store = OpenStore(hub.Store());
    for (const auto& p : players) {
        ASSERT_GT(p.acknowledged, kInFlight);
        auto account = store->FindById(p.id);
        ASSERT_TRUE(account.has_value());
        EXPECT_GE(account->counters.OpenCases, p.acknowledged) << "player " << p.id;
    }
}

}  // namespace
}  // namespace cr::hub::test
