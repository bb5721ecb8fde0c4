/*
 * Checks how UpdateInfo reports change a player's counters, experience, level and badges, and in
 * what order the hub answers. The fixture registers one player on client_; Report sends an update
 * and Updated waits for the next record, so the two are paired unless a test sends many at once
 * and reads the records itself. Kinds 0 to 4 raise counters, 5 chooses a pin and 6 a stripe.
 * Progress adds up within a test, and each test starts with a fresh hub.
 */
#include <gtest/gtest.h>

#include "HubFixture.h"
#include "online/models/ProfilMach.h"

namespace cr::hub::test {
namespace {

class ProgressTest : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        // A skip in the base SetUp returns only from that function; going on would use a hub_ that
        // is null.
        if (IsSkipped()) return;
        client_ = Connect();
        user_ = Register(*client_, "stats@example.com", "Stats");
        id_ = user_["Id"];
    }

    void Report(int kind, int pin = 0, int stripe = 0, int idUser = 0) {
        // An idUser of 0 stands for the fixture's own player; another id lets a test report in
        // someone else's name.
        client_->Send("UpdateInfo", Json::array({Json{{"IdUser", idUser ? idUser : id_},
                                                      {"InfoUpdate", kind},
                                                      {"ActivePin", pin},
                                                      {"ActiveStripe", stripe}}}));
    }
    // The User of the next UpdateInfo, with the number of players online beside it.
    Json Updated(int* online = nullptr) {
        // Expect passes over LevelUp and badge records and keeps them in Skipped(), so tests that
        // check those read the records themselves.
        Json arguments = client_->Expect("UpdateInfo");
        if (online) *online = arguments[1];
        return arguments[0];
    }

    // Destroyed after TearDown has stopped the hub, so its socket may close with the other end
    // already gone.
    std::unique_ptr<HubTestClient> client_;
    Json user_;
    int id_ = 0;
};

TEST_F(ProgressTest, EachKindRaisesItsCounterAndExperience) {
    struct Case {
        int kind;
        const char* counter;
        int amount;
        int xp;
    } cases[] = {
        {0, "OpenCases", 1, 10},        {1, "BettingRoulette", 1, 10}, {2, "CreatedCraft", 1, 15},
        {3, "CreatedContracts", 1, 20}, {4, "TimeInGame", 60, 5},
    };
    // Each case is measured against the record before it, as experience adds up over the cases:
    // 10, 20, 35, 55, 60.
    Json before = user_;
    for (const auto& c : cases) {
        Report(c.kind);
        int online = 0;
        Json after = Updated(&online);
        EXPECT_EQ(after[c.counter].get<int>() - before[c.counter].get<int>(), c.amount)
            << c.counter;
        EXPECT_EQ(after["Xp"].get<int>() - before["Xp"].get<int>(), c.xp) << c.counter;
        EXPECT_EQ(online, 1);
        EXPECT_EQ(after["Password"], user_["Password"]);
        EXPECT_TRUE(after["Pin"].is_string() && after["Stripe"].is_string() &&
                    after["Status"].is_string());
        before = after;
    }
}

// Updates sent back to back are committed together yet answered one by one in order, and a
// caller waiting on an invocation id hears it is done only after its record.
TEST_F(ProgressTest, BurstOfUpdatesIsAnsweredInOrderWithCompletionsAfterTheRecords) {
    constexpr int kBurst = 50;
    std::string burst;
    for (int i = 0; i < kBurst; ++i) {
        burst += CompactText(
                     Json{{"type", 1},
                          {"invocationId", std::to_string(i)},
                          {"target", "UpdateInfo"},
                          {"arguments", Json::array({Json{{"IdUser", id_}, {"InfoUpdate", 0}}})}}) +
                 '\x1e';
    }
    // All 50 invocations travel in one WebSocket message, divided by the 0x1e that ends each
    // record.
    client_->SendText(burst);
    // Level-ups and unlocks come before the record they belong to; each unlock counts an
    // achievement in that record, not earlier or later.
    int opened = 0;
    // Returns the next UpdateInfo or completion and counts the unlocks passed on the way. A
    // completion has no target, and a time-out gives an empty one, so both end the loop.
    auto next = [&] {
        for (;;) {
            auto record = client_->NextNonPing();
            std::string target = record ? record->value("target", "") : "";
            if (target == "OpenPin" || target == "OpenStripes") ++opened;
            if (target != "LevelUp" && target != "OpenPin" && target != "OpenStripes") {
                return record;
            }
        }
    };
    for (int i = 0; i < kBurst; ++i) {
        auto record = next();
        ASSERT_TRUE(record);
        ASSERT_EQ((*record)["target"], "UpdateInfo") << "before completion " << i;
        // Each record shows the state after its own update, 1, 2, 3 and so on, not the final 50.
        EXPECT_EQ((*record)["arguments"][0]["OpenCases"], i + 1);
        EXPECT_EQ((*record)["arguments"][0]["AchievementsReceived"], opened) << "record " << i;
        auto completion = next();
        ASSERT_TRUE(completion);
        // Type 3 is a completion in SignalR, matched to its call by the invocationId.
        EXPECT_EQ((*completion)["type"], 3);
        EXPECT_EQ((*completion)["invocationId"], std::to_string(i));
        EXPECT_FALSE(completion->contains("error"));
    }
    // Without an unlock, the achievement check above would only have compared 0 with 0.
    EXPECT_GT(opened, 0) << "the burst unlocks a badge of the book";
}

TEST_F(ProgressTest, TimeInGameIsCreditedOncePerPeriod) {
    Report(4);
    EXPECT_EQ(Updated()["TimeInGame"], 60);
    // The clock stands 10 s after the first report here and 60 s after it at the third, which is
    // credited again. The uncredited report is still answered, with time and experience unchanged.
    now_ += 10;
    Report(4);
    Json repeated = Updated();
    EXPECT_EQ(repeated["TimeInGame"], 60) << "a second period within 10 s is not credited";
    EXPECT_EQ(repeated["Xp"], 5);
    now_ += 50;
    Report(4);
    EXPECT_EQ(Updated()["TimeInGame"], 120);
}

TEST_F(ProgressTest, UpdatesForSomeoneElseOrWithoutLoginAreRefused) {
    auto other = Connect();
    int otherId = Register(*other, "other@example.com", "Other")["Id"];
    Report(0, 0, 0, otherId);
    // A refused update gets no answer at all, so silence is the sign of refusal.
    EXPECT_TRUE(client_->Quiet(300ms));

    auto anonymous = Connect();
    anonymous->Send("UpdateInfo", Json::array({Json{{"IdUser", id_}, {"InfoUpdate", 0}}}));
    EXPECT_TRUE(anonymous->Quiet(300ms));

    Report(0);
    int online = 0;
    EXPECT_EQ(Updated(&online)["OpenCases"], 1) << "neither refused update counted";
    // Counts client_ and other; the anonymous connection is open but not logged in.
    EXPECT_EQ(online, 2);
    other->Send("UpdateInfo", Json::array({Json{{"IdUser", otherId}, {"InfoUpdate", 0}}}));
    // A count of 1 shows that the report client_ sent in this player's name added nothing.
    EXPECT_EQ(other->Expect("UpdateInfo")[0]["OpenCases"], 1);
}

TEST_F(ProgressTest, LevelUpComesBeforeTheRecordWithTheRaisedExperience) {
    // 51 contracts of 20 points: the 51st passes 1000, the end of level 1.
    for (int i = 0; i < 51; ++i) Report(3);
    std::vector<Json> records;
    int updates = 0;
    // Counts updates rather than records, because LevelUp and badge records come in between and
    // their positions matter below.
    while (updates < 51) {
        auto record = client_->NextNonPing();
        ASSERT_TRUE(record);
        records.push_back(*record);
        if ((*record)["target"] == "UpdateInfo") ++updates;
    }
    int levelUps = 0;
    int lastXp = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Json& record = records[i];
        if (record["target"] == "UpdateInfo") {
            lastXp = record["arguments"][0]["Xp"];
        } else if (record["target"] == "LevelUp") {
            ++levelUps;
            EXPECT_EQ(record["arguments"], Json::array({200})) << "the reward of level 2";
            // lastXp is 1000 here, from 50 contracts of 20, which still belongs to level 1; the
            // next record has 1020.
            EXPECT_EQ(ProfilMach::UserLvl(lastXp), 1) << "the record before still shows level 1";
            // Starts at the LevelUp itself and so finds the first UpdateInfo behind it.
            auto next = std::find_if(records.begin() + static_cast<long>(i), records.end(),
                                     [](const Json& r) { return r["target"] == "UpdateInfo"; });
            ASSERT_NE(next, records.end());
            EXPECT_EQ(ProfilMach::UserLvl((*next)["arguments"][0]["Xp"]), 2);
        }
    }
    EXPECT_EQ(levelUps, 1);
    // 51 times 20, so badges unlocked on the way add no experience.
    EXPECT_EQ(lastXp, 1020);
}

TEST_F(ProgressTest, BadgeUnlocksAndTheChoiceOfAnOpenBadge) {
    // Pin 4 opens at 10 contracts.
    Report(5, 4);
    // The refused choice is still answered with a record, which shows the pin unchanged.
    EXPECT_EQ(Updated()["ActivePin"], 0) << "a locked pin cannot be shown";
    for (int i = 0; i < 10; ++i) Report(3);
    Json user;
    std::vector<Json> opened;
    // Only UpdateInfo advances the count, so an OpenPin in between does not end the loop early.
    for (int updates = 0; updates < 10;) {
        auto record = client_->NextNonPing();
        ASSERT_TRUE(record);
        if ((*record)["target"] == "OpenPin") opened.push_back((*record)["arguments"][0]);
        if ((*record)["target"] == "UpdateInfo") {
            user = (*record)["arguments"][0];
            ++updates;
        }
    }
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(
        opened[0],
        (Json{{"IdPin", 4}, {"OpenPin", true}, {"Requirements", 3}, {"QuantityRequirements", 10}}));
    EXPECT_EQ(user["AchievementsReceived"], 1);
    bool listed = false;
    for (const auto& pin : user["Pins"]) listed |= pin["IdPin"] == 4 && pin["OpenPin"] == true;
    EXPECT_TRUE(listed);
    // The same request that was refused at the start now succeeds, as the pin is open.
    Report(5, 4);
    EXPECT_EQ(Updated()["ActivePin"], 4);
}

TEST_F(ProgressTest, AStripeIsShownOnlyOnceOpenAndAnUnknownOneChangesNothing) {
    // Stripe 1 opens at 50 cases.
    Report(6, 0, 1);
    EXPECT_EQ(Updated()["ActiveStripes"], 0) << "locked";
    for (int i = 0; i < 50; ++i) {
        // Each answer is read before the next report, so none is left over to be taken for the
        // reply to a choice below.
        Report(0);
        Updated();
    }
    // Stripe 1 is accepted, the unknown 99 and -1 leave it in place, and 0 clears it. It is chosen
    // again at the end so that the pin check below has a stripe to lose.
    const std::pair<int, int> choices[] = {{1, 1}, {99, 1}, {-1, 1}, {0, 0}, {1, 1}};
    for (const auto& [chosen, shown] : choices) {
        Report(6, 0, chosen);
        EXPECT_EQ(Updated()["ActiveStripes"], shown) << "chose " << chosen;
    }
    Report(5, 0, 0);  // a pin choice leaves the stripe alone
    EXPECT_EQ(Updated()["ActiveStripes"], 1);
}

}  // namespace
}  // namespace cr::hub::test
