#include <gtest/gtest.h>

#include <filesystem>

#include "badges/BadgeBook.h"
#include "hub/UserFactory.h"
#include "signalr/HubProtocol.h"
#include "store/OpenStore.h"

namespace cr::hub {
namespace {

// The kept badge lists give the same record, byte for byte, as one built afresh, whatever
// the order the unlocked ids come in and however often a set comes back.
TEST(UserFactoryTest, KeptBadgeListsGiveTheRecordBuiltAfresh) {
    const auto dir = std::filesystem::path(testing::TempDir()) / "user_factory";
    std::filesystem::create_directories(dir);
    auto store = OpenStore("sqlite:" + (dir / "hub.sqlite").string());
    const auto book = BadgeBook::Load(std::string(CASEROLL_CONTENT_DIR) + "/badges.json");
    UserFactory users(*store, book);

    AccountRow account;
    account.id = 7;
    account.mail = "kept@example.com";
    account.nicename = "Kept";
    account.xp = 1234;
    account.counters.OpenCases = 11;
    account.vip = 99;
    const UserFactory::Unlocked sets[] = {
        {{}, {}}, {{1}, {}}, {{2, 1}, {1}}, {{1, 2}, {1}}, {{1}, {}}, {{}, {}},
    };
    for (const auto& unlocked : sets) {
        const Json afresh = users.Build(account, "credential", "connection", unlocked).ToJson();
        std::string kept;
        users.AppendRecord(kept, account, "credential", "connection", unlocked);
        EXPECT_EQ(kept, CompactText(afresh))
            << unlocked.pins.size() << " pins, " << unlocked.stripes.size() << " stripes";
    }
    // The whole invocation, as the hub sent it before it wrote records straight to bytes.
    account.moderation = true;
    account.mail = "m\u00fcller@example.com";
    const UserFactory::Unlocked some{{2, 1}, {1}};
    EXPECT_EQ(
        users.Invocation("UpdateInfo", account, "credential", "connection", some, ",42"),
        signalr::Invocation(
            "UpdateInfo",
            Json::array({users.Build(account, "credential", "connection", some).ToJson(), 42})));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cr::hub
