/*
 * Checks the case buttons and the panel they open, on the scene that the real builders make. A
 * test adds skins to the catalogue first, then calls Build with cases that list their ids, and
 * then presses buttons through their Button component. The panel is one object shared by the
 * cases, so the tests look both at what a press puts into it and at what hiding it clears. No hub
 * is connected here, so the level check sees an offline player.
 */
#include "cases/CaseBttn.h"
#include "cases/CaseFixture.h"
#include "cases/CasesScene.h"
#include "cases/OpenCase.h"
#include "items/Drop.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "shell/MenuShell.h"

namespace cr {
namespace {

// The real Cases section with the cases given.
class CaseBttnTest : public testing::CaseSceneTest {
protected:
    // Skins named by the cases must be in the catalogue before this call. The frame at the end
    // lets the new components start before a test presses anything.
    void Build(std::vector<CaseContent> cases) {
        shell = BuildMenuShell(scene);
        section = BuildCasesSection(shell, cases, *connector);
        Frame();
    }
    CaseContent Case(std::string id, float price, std::vector<int> contents, int level = 0) {
        return {id, "Кейс " + id, "Case " + id, price, level, "cases/" + id, std::move(contents)};
    }
    // This method and Text below hide the widget types of the same names inside the fixture and
    // its tests, hence the cr:: prefix wherever the types are meant.
    GameObject& Button(std::size_t i) const { return section.buttons[i]->gameObject(); }
    bool Interactable(std::size_t i) const {
        return Button(i).GetComponent<cr::Button>()->interactable;
    }
    std::string Text(GameObject& object, const char* path) const {
        return object.Find(path)->GetComponent<cr::Text>()->text();
    }
    GameObject& Panel() const { return section.panel->gameObject(); }
    GameObject& Contents() const { return *Panel().Find("ContentCase/Viewport/Content"); }

    MenuShell shell;
    CasesSection section;
};

TEST_F(CaseBttnTest, PressingACasePreparesThePanelWithItsContentsAndGroups) {
    // For a case of price 5 these cost 0.5, 2, 4, 10 and 10.5 times the price: one skin for each
    // roll group, with two of them exactly on the upper limit of a group.
    int cheap = Skin(2.5f, 1), twice = Skin(10, 2), four = Skin(20, 3), ten = Skin(50, 4),
        above = Skin(52.5f, 5);
    Build({Case("a", 5, {cheap, twice, four, ten, above, cheap, twice, cheap, four})});
    EXPECT_EQ(Text(Button(0), "NameCase"), "Кейс a")
        << "the button shows the Russian name in English too";
    EXPECT_EQ(Text(Button(0), "Pricent"), "5 $");
    EXPECT_EQ(Button(0).FindChild("ImageCase")->GetComponent<Image>()->sprite, "cases/a");
    float startHeight = Contents().rect().sizeDelta.y;

    ASSERT_TRUE(Button(0).GetComponent<cr::Button>()->Click());
    EXPECT_TRUE(Panel().activeInHierarchy());
    EXPECT_EQ(Text(Panel(), "Case/NameCase"), "Case a");
    EXPECT_EQ(Panel().Find("Case/ImageCase")->GetComponent<Image>()->sprite, "cases/a");
    OpenCase& roll = *section.panel;
    EXPECT_EQ(roll.profil.get(), connector) << "rolls are reported to the hub client";
    EXPECT_EQ(roll.pricentCase, 5);
    EXPECT_EQ(roll.nameCase, "Кейс a");
    // Duplicates stay in the group, as each listing is a separate chance in the roll: cheap is
    // listed three times.
    EXPECT_EQ(roll.idItemsGroupOne, (std::vector<int>{cheap, cheap, cheap}));
    EXPECT_EQ(roll.idItemsGroupTwo, (std::vector<int>{twice, twice})) << "exactly twice the price";
    EXPECT_EQ(roll.idItemsGroupThree, (std::vector<int>{four, four}));
    EXPECT_EQ(roll.idItemsGroupFour, (std::vector<int>{ten})) << "exactly ten times the price";
    EXPECT_EQ(roll.idItemsGroupFive, (std::vector<int>{above})) << "10.5 times the price";

    ASSERT_EQ(Contents().childCount(), 9u);
    // Nine cards at four to a row need three rows, and each new row adds 195 to the height.
    EXPECT_EQ(Contents().rect().sizeDelta.y, startHeight + 3 * 195) << "rows started at 0, 4 and 8";
    auto* first = Contents().GetChild(0)->GetComponent<Drop>();
    EXPECT_EQ(first->textName->text(), items->item[static_cast<std::size_t>(cheap)].name);
    EXPECT_EQ(Contents().GetChild(4)->GetComponent<Image>()->color, items->colors[4]);

    // The panel picks its title when a case is pressed, so it has to be hidden and opened again to
    // show the new language.
    services->prefs().SetString("Language", "RU");
    Panel().SetActive(false);
    Button(0).GetComponent<cr::Button>()->Click();
    EXPECT_EQ(Text(Panel(), "Case/NameCase"), "Кейс a");
}

TEST_F(CaseBttnTest, HidingThePanelForgetsTheCaseSoTheNextShowsOnlyItsOwn) {
    // Against price 1 skin c costs 9 times the case and lands in a high group; against price 10 it
    // costs less than the case and belongs to group one. Anything left from the first case would
    // therefore show up in the second.
    int a = Skin(1), b = Skin(3), c = Skin(9);
    Build({Case("a", 1, {a, b, c}), Case("b", 10, {c})});
    Button(0).GetComponent<cr::Button>()->Click();
    OpenCase& roll = *section.panel;
    // Raised by hand so that the test can see hiding the panel lower it again.
    roll.noBalans->SetActive(true);
    ASSERT_FALSE(roll.idItemsGroupThree.empty());

    Panel().FindChild("Back")->GetComponent<cr::Button>()->Click();
    EXPECT_FALSE(Panel().activeSelf());
    for (int g = 1; g <= kRollGroupCount; ++g) EXPECT_TRUE(roll.Group(g).empty()) << g;
    EXPECT_EQ(roll.pricentCase, 0);
    EXPECT_EQ(Contents().childCount(), 0u);
    EXPECT_EQ(Contents().rect().sizeDelta, (Vec2{0, 10}));
    EXPECT_FALSE(roll.noBalans->activeSelf());
    Frame();

    Button(1).GetComponent<cr::Button>()->Click();
    EXPECT_EQ(roll.idItemsGroupOne, (std::vector<int>{c}));
    for (int g = 2; g <= kRollGroupCount; ++g) EXPECT_TRUE(roll.Group(g).empty()) << g;
    EXPECT_EQ(Contents().childCount(), 1u);
    // The height is counted from the base of 10, not from what the first case had reached.
    EXPECT_EQ(Contents().rect().sizeDelta.y, 10 + 195);
}

TEST_F(CaseBttnTest, ALevelGatedCaseIsLockedOfflineEvenWithARememberedPlayer) {
    int a = Skin(1);
    Build({Case("free", 1, {a}), Case("gated", 1, {a}, 3)});
    EXPECT_TRUE(Interactable(0)) << "no requirement: open offline too";
    EXPECT_FALSE(Button(0).FindChild("PanelLvl")->activeSelf());
    EXPECT_FALSE(Interactable(1));
    EXPECT_TRUE(Button(1).FindChild("PanelLvl")->activeSelf())
        << "the notice shows as the scene set it";
    EXPECT_EQ(Text(Button(1), "PanelLvl/Text"), "Требуется подключение к серверу!");

    // A player record without a connection is still offline, at any level.
    User player;
    player.Xp = 9000;
    connector->myDateInfo = player;
    // Runs the registration callbacks by hand, so the buttons check their level again with a
    // player record present but no connection.
    for (auto& action : connector->ActionOnSuccessfulRegistration) action();
    EXPECT_FALSE(Interactable(1));
    EXPECT_EQ(Text(Button(1), "PanelLvl/Text"), "Требуется подключение к серверу!");
    EXPECT_TRUE(Interactable(0));
}

}  // namespace
}  // namespace cr
