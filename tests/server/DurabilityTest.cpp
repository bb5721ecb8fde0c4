#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <thread>

#include "HubTestClient.h"
#include "store/SqliteStore.h"

namespace cr::hub::test {
namespace {

namespace fs = std::filesystem;

// The caseroll-hub program as its own process, so the test can kill it without warning.
class HubProcess {
public:
    explicit HubProcess(const fs::path& dir) {
        auto log = dir / "hub.log";
        pid_ = fork();
        if (pid_ == 0) {
            std::freopen(log.c_str(), "w", stderr);
            execl(CASEROLL_HUB_BINARY, CASEROLL_HUB_BINARY, "--listen", "127.0.0.1:0", "--data-dir",
                  dir.c_str(), "--hash-cost", "minimal", static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 200 && port_ == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            std::ifstream in(log);
            std::string text((std::istreambuf_iterator<char>(in)), {});
            std::smatch match;
            if (std::regex_search(text, match, std::regex("listening on 127\\.0\\.0\\.1:(\\d+)"))) {
                port_ = static_cast<unsigned short>(std::stoi(match[1]));
            }
        }
    }
    ~HubProcess() { Kill(); }

    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    unsigned short Port() const { return port_; }

private:
    pid_t pid_ = 0;
    unsigned short port_ = 0;
};

// Under a steady stream of updates from several players, kill -9 the hub at a moment when
// updates are still on their way: every count a reply showed must be in the store after.
TEST(DurabilityTest, EveryAcknowledgedUpdateSurvivesKill) {
    fs::path dir = fs::temp_directory_path() / ("hub-durability-" + std::to_string(getpid()));
    fs::create_directories(dir);
    HubProcess hub(dir);
    ASSERT_NE(hub.Port(), 0) << "the hub did not start";

    struct Player {
        std::unique_ptr<HubTestClient> client;
        int id = 0;
        int acknowledged = 0;  // the highest OpenCases a reply showed
    };
    std::vector<Player> players(6);
    for (std::size_t i = 0; i < players.size(); ++i) {
        auto& p = players[i];
        p.client = std::make_unique<HubTestClient>(hub.Port());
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
    hub.Kill();

    SqliteStore store((dir / "hub.sqlite").string());
    for (const auto& p : players) {
        ASSERT_GT(p.acknowledged, kInFlight);
        auto account = store.FindById(p.id);
        ASSERT_TRUE(account.has_value());
        EXPECT_GE(account->openCases, p.acknowledged) << "player " << p.id;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace cr::hub::test
