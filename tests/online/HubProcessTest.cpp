// The hub child of the integration tests does not outlive a test that dies half-way.
#include <gtest/gtest.h>

#ifdef CASEROLL_HUB_BINARY

#include <fcntl.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "online/HubProcess.h"

namespace cr {
namespace {

namespace fs = std::filesystem;

// Gone or a zombie: either way the hub no longer runs.
bool Running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidField, name, state;
    if (!(stat >> pidField >> name >> state)) return false;
    return state != "Z" && state != "X";
}

TEST(HubProcessDeathTest, TheHubEndsWhenTheTestAborts) {
    const fs::path pidFile =
        fs::temp_directory_path() / ("caseroll-hub-pid-" + std::to_string(::getpid()));
    fs::remove(pidFile);
    EXPECT_DEATH(
        {
            // A hub left behind must not also hold the death test's pipe open: that would
            // stall this test instead of failing it.
            for (int fd = 3; fd < 1024; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
            test::HubProcess hub(CASEROLL_HUB_BINARY);
            if (!hub.error().empty()) std::exit(1);
            std::ofstream(pidFile) << hub.pid();
            std::abort();
        },
        "");
    std::ifstream in(pidFile);
    pid_t hub = 0;
    ASSERT_TRUE(in >> hub) << "the hub did not start in the dying test";
    fs::remove(pidFile);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Running(hub) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(Running(hub)) << "hub " << hub << " outlived its test";
    if (Running(hub)) ::kill(hub, SIGKILL);
}

}  // namespace
}  // namespace cr

#endif
