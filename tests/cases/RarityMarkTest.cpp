// Rarity is told by a mark as well as by colour, on every card that takes the colour.
#include "cases/CaseCards.h"
#include "cases/CaseFixture.h"
#include "cases/CasesScene.h"
#include "cases/OpenCase.h"
#include "items/DropCard.h"
#include "items/InventoryGrid.h"
#include "platform/Scene.h"
#include "platform/widgets/Text.h"

namespace cr {
namespace {

class RarityMarkTest : public testing::CaseSceneTest {
protected:
    // A missing tag and an inactive one both read as "hidden", so a test cannot tell them apart.
    static std::string Mark(GameObject& card) {
        GameObject* tag = card.FindChild("Rarity");
        if (!tag || !tag->activeSelf()) return "hidden";
        return tag->GetComponent<Text>()->text();
    }
};

TEST_F(RarityMarkTest, ContentsCardsAndStripCellsCountTheRarityInDots) {
    OpenCase& roll = BuildCasePanel(scene.root());
    Frame();
    const std::pair<int, const char*> rows[] = {
        {1, "●"}, {2, "●●"}, {3, "●●●"}, {4, "●●●●"}, {5, "●●●●●"}};
    for (auto [rarity, dots] : rows) {
        // The contents card and the strip cell go through the same ColorsDrop, so each rarity is
        // checked on both layouts.
        for (const Template& card : {CaseContentsCard({232, 180}), StripCell()}) {
            GameObject& made = scene.Instantiate(card, scene.root());
            roll.ColorsDrop(made, Skin(1, rarity));
            EXPECT_EQ(Mark(made), dots) << "rarity " << rarity;
        }
    }
    GameObject& unknown = scene.Instantiate(StripCell(), scene.root());
    // An id outside the catalogue has no rarity, so the mark must be hidden and not show some
    // leftover dots.
    roll.ColorsDrop(unknown, 100000);
    EXPECT_EQ(Mark(unknown), "hidden");
}

TEST_F(RarityMarkTest, InventoryCardsCarryTheMarkOfTheirSkin) {
    Keep(Skin(2, 4));
    GameObject& grid = scene.root().AddChild("Grid");
    const Template card{"Drop", [](GameObject& made) { BuildDropCard(made, false); }};
    // The fill returns the number of cards made. Asserting it first stops the test before the
    // first child of an empty grid is dereferenced.
    ASSERT_EQ(FillInventoryGrid(*inventory, card, grid), 1);
    EXPECT_EQ(Mark(*grid.children().begin()), "●●●●");
}

}  // namespace
}  // namespace cr
