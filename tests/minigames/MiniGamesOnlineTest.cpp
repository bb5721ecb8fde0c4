// The three games in the main scene with a player logged in to a scripted hub: each finished
// game reports one statistics update of its kind, and a refused one reports nothing.
#include <gtest/gtest.h>

#include "items/Drop.h"
#include "items/Inventory.h"
#include "items/InventoryFixture.h"
#include "items/InventoryXml.h"
#include "online/FakeHub.h"
#include "online/OnlineFixture.h"

namespace cr {
namespace {

using test::Args;

constexpr const char* kCenter = "/Canvas/Center/";

class MiniGamesOnlineTest : public test::OnlineFixture {
protected:
    // The connector gets the scripted hub here, before SetUp starts the login that needs it.
    MiniGamesOnlineTest() { connector->hubLinks = hub.Factory(); }

    void SetUp() override {
        services->random.Seed(1);
        Frame();
        inventory = &At<Inventory>("/Camera");
        // Points the inventory at a temporary directory, so the skins saved below go into a file
        // of this test's own.
        inventory->path = (dir.path() / "Date.xml").string();
        Click("/Canvas/BottomBar/ProfileButton");
        StartLogin("pyotr@example.com", "secret1");
        Frames(5.1);
        // Pin, Stripe and Status are JSON packed into strings, not nested objects, and have to
        // stay quoted that way in the message.
        const Json user = {
            {"Id", 7},
            {"Mail", "pyotr@example.com"},
            {"Nicename", "Пётр"},
            {"Pin", "[]"},
            {"Stripe", "[]"},
            {"Kod", 0},
            {"Status", R"({"Vip":0,"SuperVip":0,"Moderation":false,"Administration":false})"}};
        hub.Invoke("SuccessfulAuthorization", Args({user}));
        Frame();
        ASSERT_TRUE(connector->Online());
        // Drops what was sent during the login, so Kinds() starts out empty and its positions
        // count finished games.
        hub.ClearSent();
        // These eight skins get the saved ids 2 to 9. The contract spends 2 to 4 and the craft 5
        // to 9.
        for (int id : {142, 57, 8, 117, 148, 136, 89, 90})
            inventory->SaveInventory(NewInventoryDrop(services->prefs(), id).first_child());
    }
    // The kinds of the updates sent so far, in order.
    std::vector<int> Kinds() const {
        std::vector<int> kinds;
        for (auto& arguments : hub.SentTo("UpdateInfo"))
            kinds.push_back(arguments[0]["InfoUpdate"].get<int>());
        return kinds;
    }
    void Play(const char* tile) {
        Click("/Canvas/BottomBar/MiniGamesButton");
        Click(std::string(kCenter) + "MiniGames/" + tile + "/Play");
        Frame();
    }
    // A card's object is named after its saved id, so a skin is found wherever it stands in the
    // list.
    void Tap(const std::string& picker, int savedId) {
        Click(std::string(kCenter) + picker + "/Drop_" + std::to_string(savedId));
    }

    test::FakeHub hub;
    test::TempDir dir;
    Inventory* inventory = nullptr;
};

TEST_F(MiniGamesOnlineTest, EachFinishedGameReportsItsKindOnce) {
    const std::string contracts = "MiniGamesContracts/Picker/Content";
    Play("Contracts");
    Tap(contracts, 2);
    Tap(contracts, 3);
    Click(std::string(kCenter) + "MiniGamesContracts/SignBar/Sign");
    EXPECT_TRUE(Kinds().empty()) << "two skins are refused";
    Tap(contracts, 4);
    Click(std::string(kCenter) + "MiniGamesContracts/SignBar/Sign");
    EXPECT_EQ(Kinds(), (std::vector<int>{3}));

    const std::string craft = "MiniGamesCraft/PanelCrafting/Picker/Content";
    Play("Craft");
    Click(std::string(kCenter) + "MiniGamesCraft/ItemsCraft/Targets/Content/Target_155");
    for (int id : {5, 6, 7, 8, 9}) Tap(craft, id);
    Click(std::string(kCenter) + "MiniGamesCraft/PanelCrafting/Craft");
    // The craft's draws are not scripted: the update is sent for a finished craft whether it
    // succeeded or not.
    EXPECT_EQ(Kinds(), (std::vector<int>{3, 2}));

    Play("Roulette");
    Click(std::string(kCenter) + "MiniGamesRoulette/Choice/Colors/ColorBlack");
    // Saved id 10 is the skin the contract gave, the first id after the eight saved in SetUp.
    Click(std::string(kCenter) + "MiniGamesRoulette/Choice/ChoiceDrop/Viewport/Content/Drop_10");
    Click(std::string(kCenter) + "MiniGamesRoulette/Choice/Bet");
    Frame();
    Click(std::string(kCenter) + "MiniGamesRoulette/Roulette/Spin");
    // Checked right after the press with no frame in between, so the roulette reports when the
    // spin starts, not when the wheel stops.
    EXPECT_EQ(Kinds(), (std::vector<int>{3, 2, 1}));
    // Index 2 is the third update, the roulette's, and 7 is the Id the login answer gave.
    EXPECT_EQ(hub.SentTo("UpdateInfo")[2][0]["IdUser"], 7);
}

}  // namespace
}  // namespace cr
