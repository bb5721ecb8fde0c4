// The case list and the roll with a player logged in, against a scripted hub.
#include "cases/CaseBttn.h"
#include "cases/CaseFixture.h"
#include "cases/CasesScene.h"
#include "cases/OpenCase.h"
#include "online/FakeHub.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "shell/MenuShell.h"

namespace cr {
namespace {

class CaseOnlineTest : public testing::CaseSceneTest {
protected:
    // Replaces the link factory before anything connects, so the connector talks to the scripted
    // hub instead of a network.
    CaseOnlineTest() { connector->hubLinks = hub.Factory(); }

    void Build(std::vector<CaseContent> cases) {
        shell = BuildMenuShell(scene);
        section = BuildCasesSection(shell, cases, *connector);
        Frame();
    }
    // Connecting is a routine that needs frames to advance, so up to 30 are stepped. A failed
    // ASSERT here leaves only this helper; the test itself runs on.
    void Connect() {
        connector->StartRoutine(connector->Connect());
        FramesUntil([&] { return connector->Connection(); }, 30);
        ASSERT_TRUE(connector->Connection());
    }
    // The hub's answer to a login: the player's record, then the login notification.
    void LogIn(int xp) {
        User player;
        player.Id = 77;
        player.Mail = "pyotr@example.com";
        player.Xp = xp;
        // Needs Connect first. The answer is sent as an argument array holding the player's
        // record, and a frame is stepped before the login is checked.
        hub.Invoke("SuccessfulAuthorization", nlohmann::ordered_json::array({player.ToJson()}));
        Frame();
        ASSERT_TRUE(connector->Online());
    }
    bool Interactable(std::size_t i) const {
        return section.buttons[i]->GetComponent<Button>()->interactable;
    }
    std::string Notice(std::size_t i) const {
        return section.buttons[i]->gameObject().Find("PanelLvl/Text")->GetComponent<Text>()->text();
    }
    bool NoticeShown(std::size_t i) const {
        return section.buttons[i]->gameObject().FindChild("PanelLvl")->activeSelf();
    }
    CaseContent Case(std::string id, int level) {
        return {id, "Кейс " + id, "Case " + id, 1, level, "cases/" + id, {cheap}};
    }
    long Updates() const { return static_cast<long>(hub.SentTo("UpdateInfo").size()); }

    test::FakeHub hub;
    MenuShell shell;
    CasesSection section;
    // A skin of the test catalogue that costs 0.75, below the price of 1 that Case() sets, so each
    // case has a prize it can open with.
    int cheap = 12;
};

TEST_F(CaseOnlineTest, ALoginAtTheLevelUnlocksTheCaseWithoutReopeningTheList) {
    Build({Case("three", 3), Case("ten", 10)});
    Connect();
    EXPECT_FALSE(Interactable(0)) << "connected, but nobody logged in";
    EXPECT_EQ(Notice(0), "Требуется подключение к серверу!");

    LogIn(2000);  // level 3
    EXPECT_TRUE(Interactable(0));
    EXPECT_FALSE(NoticeShown(0));
    // The same login leaves the second case locked, and its notice changes from the missing
    // connection to the level it needs.
    EXPECT_FALSE(Interactable(1));
    EXPECT_TRUE(NoticeShown(1));
    EXPECT_EQ(Notice(1), "требуется 10 уровень");

    // A lost connection does not lock an unlocked case again until the list is next shown.
    hub.Drop("gone");
    Frame();
    ASSERT_FALSE(connector->Online());
    EXPECT_TRUE(Interactable(0));
    // Hiding and showing the section makes the buttons check again, and now they find the
    // connection gone.
    shell.sections[MenuShell::kCases]->SetActive(false);
    shell.sections[MenuShell::kCases]->SetActive(true);
    EXPECT_FALSE(Interactable(0));
    EXPECT_EQ(Notice(0), "Требуется подключение к серверу!");
}

TEST_F(CaseOnlineTest, EveryRollReportsOneCaseUpdateOnlyWhileLoggedIn) {
    Build({Case("free", 0)});
    OpenCase& roll = *section.panel;
    // One full round: the press fills the panel's groups, the roll uses them, and hiding the panel
    // empties them, so each round has to press the button again.
    auto rollOnce = [&] {
        section.buttons[0]->GetComponent<Button>()->Click();
        roll.simulateCases();
        roll.CloseResult();
        roll.gameObject().SetActive(false);
        Frame();
    };
    rollOnce();
    EXPECT_EQ(Updates(), 0) << "offline";
    Connect();
    // A connection alone is not enough, since a report has to name a user.
    rollOnce();
    EXPECT_EQ(Updates(), 0) << "connected without a player";

    LogIn(0);
    rollOnce();
    ASSERT_EQ(Updates(), 1) << "one update for 70 cells";
    // The first index picks the message, the second its first argument.
    const nlohmann::ordered_json update = hub.SentTo("UpdateInfo")[0][0];
    EXPECT_EQ(update["InfoUpdate"], 0) << "kind Case";
    // The id that LogIn gave the player.
    EXPECT_EQ(update["IdUser"], 77);
    // A second roll adds exactly one more, so reports neither repeat nor stop after the first.
    rollOnce();
    EXPECT_EQ(Updates(), 2);
}

}  // namespace
}  // namespace cr
