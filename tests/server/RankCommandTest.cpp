/*
 * Runs the rank command in-process against the store of a live hub and checks what a client then
 * sees. The fixture's Rank helper builds a command line ending in the hub's own store, and
 * StatusOf logs in over a new connection to read the resulting UserStatus. An account has to be
 * registered before it can be given a rank. The last test calls the date parser directly, without
 * a hub.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "HubFixture.h"
#include "app/RankCommand.h"

namespace cr::hub::test {
namespace {

class RankCommandTest : public HubFixture {
protected:
    // Runs `caseroll-hub rank ARGS... --store STORE` and returns its exit code.
    int Rank(std::vector<std::string> args) {
        // The vector gets its final shape before any pointer is taken: a later insert could move
        // the strings and leave argv dangling.
        args.insert(args.begin(), "rank");
        args.push_back("--store");
        args.push_back(hub_->Options().store);
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        return RunRankCommand(static_cast<int>(argv.size()), argv.data());
    }
    Json StatusOf(const std::string& mail) { return Login(*Connect(), mail)["UserStatus"]; }
};

TEST_F(RankCommandTest, EveryRankIsGrantedAndTakenWithItsEnd) {
    Register(*Connect(), "vera@example.com", "Vera");
    // Taken before the grants, so now plus 30 days is a sure lower bound for an end the command
    // computes later.
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();

    // The capitals in the address differ from the registered ones, so the grant must find the
    // account whatever the letter case.
    EXPECT_EQ(Rank({"grant", "Vera@Example.com", "vip", "--until", "2030-01-02T03:04:05Z"}), 0);
    EXPECT_EQ(Rank({"grant", "vera@example.com", "supervip", "--days", "30"}), 0);
    EXPECT_EQ(Rank({"grant", "vera@example.com", "admin"}), 0);
    EXPECT_EQ(Rank({"grant", "vera@example.com", "moderator"}), 0);
    Json status = StatusOf("vera@example.com");
    EXPECT_EQ(status["Vip"], 1893553445);
    EXPECT_GE(status["SuperVip"].get<std::int64_t>(), now + 30 * 86400);
    // Allows 60 seconds between reading the clock and running the command.
    EXPECT_LE(status["SuperVip"].get<std::int64_t>(), now + 30 * 86400 + 60);
    EXPECT_EQ(status["Administration"], true);
    EXPECT_EQ(status["Moderation"], true);

    for (const char* rank : {"vip", "supervip", "admin", "moderator"})
        EXPECT_EQ(Rank({"revoke", "vera@example.com", rank}), 0) << rank;
    // A second login is needed, since the first status is only a copy from before the revokes.
    status = StatusOf("vera@example.com");
    EXPECT_EQ(status["Vip"], 0);
    EXPECT_EQ(status["SuperVip"], 0);
    EXPECT_EQ(status["Administration"], false);
    EXPECT_EQ(status["Moderation"], false);
}

TEST_F(RankCommandTest, WrongUseIsRefusedAndChangesNothing) {
    Register(*Connect(), "vera@example.com", "Vera");
    // Exit code 1 stands for a well-formed command whose account does not exist; the malformed
    // ones below give 2.
    EXPECT_EQ(Rank({"grant", "nobody@example.com", "admin"}), 1);
    EXPECT_EQ(Rank({"grant", "vera@example.com", "emperor"}), 2);
    EXPECT_EQ(Rank({"grant", "vera@example.com", "vip"}), 2) << "an end is needed";
    EXPECT_EQ(Rank({"grant", "vera@example.com", "vip", "--until", "2030-13-01"}), 2);
    EXPECT_EQ(Rank({"grant", "vera@example.com", "vip", "--until", "2001-01-01"}), 2)
        << "an end already past";
    // Admin has no end, so giving it a length is wrong use and not merely ignored.
    EXPECT_EQ(Rank({"grant", "vera@example.com", "admin", "--days", "3"}), 2);
    EXPECT_EQ(StatusOf("vera@example.com")["Vip"], 0);
    EXPECT_EQ(StatusOf("vera@example.com")["Administration"], false);
}

TEST(RankUntilTest, UnixSecondsOrAUtcDateAndTime) {
    // Midnight of 2030-01-02 UTC is 1893542400; 03:04:05 adds 10800 + 240 + 5 = 11045, which gives
    // 1893553445. Left-out seconds count as zero.
    struct Case {
        const char* text;
        std::optional<std::int64_t> until;
    } cases[] = {
        {"1893553445", 1893553445},
        {"2030-01-02", 1893542400},
        {"2030-01-02T03:04", 1893553440},
        {"2030-01-02T03:04:05", 1893553445},
        {"2030-01-02T03:04:05Z", 1893553445},
        {"", std::nullopt},
        {"2030-1-2", std::nullopt},
        {"2030-02-30", std::nullopt},
        {"2030-01-02x", std::nullopt},
        {"2030-01-02T25:00", std::nullopt},
        {"2030-01-02T03:04:05+02", std::nullopt},
        {"-5", std::nullopt},
        {"tomorrow", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseUntil(c.text), c.until) << c.text;
}

}  // namespace
}  // namespace cr::hub::test
