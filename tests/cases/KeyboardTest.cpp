// The case panel played from the keyboard: Tab walks the pressable controls of the top modal,
// Enter presses the one in focus, Escape closes the top modal but never abandons a roll.
#include "cases/CaseCards.h"
#include "cases/CaseFixture.h"
#include "cases/CasesScene.h"
#include "cases/OpenCase.h"
#include "platform/KeyboardFocus.h"
#include "platform/widgets/Button.h"

namespace cr {
namespace {

GameObject& FullScreen(GameObject& object) {
    object.rect().Stretch();
    return object;
}

class KeyboardTest : public testing::CaseSceneTest {
protected:
    KeyboardTest()
        : roll(BuildCasePanel(FullScreen(scene.root().AddChild("Modals")))),
          panel(roll.gameObject()) {
        scene.SetLayoutUnitsPerWorldUnit(kLayoutUnitsPerWorldUnit);
        Frame();
        roll.pricentCase = 1;
        roll.Group(1).push_back(Skin(0.5f));
        coins->CoinsSave(10);
    }
    std::string FocusName() const {
        return keys.focused() ? keys.focused()->gameObject().name() : "none";
    }

    OpenCase& roll;
    GameObject& panel;
    KeyboardFocus keys{scene, "/Modals"};
};

TEST_F(KeyboardTest, TabWalksTheTopModalsControlsAndEnterPressesTheOneInFocus) {
    EXPECT_EQ(keys.TopModal(), nullptr);
    panel.SetActive(true);
    EXPECT_EQ(keys.TopModal(), &panel);
    std::vector<std::string> order;
    for (int i = 0; i < 4; ++i) {
        keys.Next();
        order.push_back(FocusName());
    }
    // Back, then the case view's Open and Odds, then round again; hidden controls are left out.
    EXPECT_EQ(order, (std::vector<std::string>{"Back", "Open", "Odds", "Back"}));
    keys.Next(true);
    EXPECT_EQ(FocusName(), "Odds");
    ASSERT_TRUE(keys.Press());
    GameObject* odds = panel.FindChild("PanelOdds");
    ASSERT_TRUE(odds->activeSelf());
    EXPECT_EQ(keys.TopModal(), odds) << "the odds open over the case panel";

    keys.Next();
    EXPECT_EQ(FocusName(), "Close") << "only the top modal's controls take the focus";
    EXPECT_TRUE(keys.Escape());
    EXPECT_FALSE(odds->activeSelf());
    EXPECT_TRUE(keys.Escape()) << "then the case panel's Back";
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(keys.Escape()) << "nothing left open";
}

TEST_F(KeyboardTest, EscapeNeverAbandonsARoll) {
    panel.SetActive(true);
    roll.simulateCases();
    ASSERT_TRUE(roll.open);
    EXPECT_FALSE(keys.Escape()) << "Back is disabled while the strip runs";
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_TRUE(roll.open);
}

}  // namespace
}  // namespace cr
