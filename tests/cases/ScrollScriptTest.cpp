#include "cases/CaseFixture.h"
#include "cases/OpenCase.h"
#include "cases/ScrollScript.h"
#include "items/Drop.h"
#include "platform/Collider2D.h"
#include "platform/LayoutGroup.h"
#include "platform/widgets/AudioSource.h"
#include "platform/widgets/Image.h"

namespace cr {
namespace {

// A small strip: cells 100 wide with gaps of 20, one layout unit per hundredth of a world unit,
// the arrow (world x = 0) at strip position `start` from the strip's left end.
class ScrollScriptTest : public testing::CaseSceneTest {
protected:
    static constexpr float kCell = 100, kGap = 20;

    ScrollScriptTest() {
        scene.SetLayoutUnitsPerWorldUnit(100);
        GameObject& panel = scene.root().AddChild("Panel");
        roll = &panel.AddComponent<OpenCase>();
        GameObject& view = panel.AddChild("Roll");
        view.rect().Stretch();
        roll->sp = view;
        lenta = &view.AddChild("Lenta");
        lenta->rect().sizeDelta = {10 * (kCell + kGap), kCell};
        lenta->rect().pivot = {0, 0.5f};
        lenta->AddComponent<RowLayout>().spacing = {kGap, 0};
        lenta->AddComponent<AudioSource>();
        strip = &lenta->AddComponent<ScrollScript>();
        strip->ac = {"tick", "close", "close-rare"};
        strip->panelOpenCase = panel;
        for (const char* part : {"Line", "Tip"})
            strip->arrow.push_back(&view.AddChild(part).AddComponent<Image>());
        // Each Win places one prize picture: the count of pictures is the count of hand-overs.
        spawn = &panel.AddChild("SpawnPoint");
        roll->winObj.SpawnPointDropWinSprite = *spawn;
        roll->winObj.DropWinSprite = {"Prize", [](GameObject& o) { o.AddComponent<Image>(); }};
        view.SetActive(false);
        Frame();
        view.SetActive(true);  // the strip wakes once
        view.SetActive(false);
    }

    // Shows the roll view with this motion and ten cells of alternating rarities.
    void StartRoll(float start, float speed, float deceleration, int cells = 10) {
        // The motion is drawn as the roll view is hidden, for the next roll.
        services->random.Script({speed, deceleration});
        roll->sp->SetActive(true);
        roll->sp->SetActive(false);
        roll->open = true;
        roll->sp->SetActive(true);
        Template cell{"Drop", [](GameObject& o) {
                          o.rect().sizeDelta = {kCell, kCell};
                          o.AddComponent<Image>();
                          o.AddComponent<Drop>();
                          o.AddComponent<Collider2D>().SetBox({kCell, kCell});
                      }};
        for (int i = 0; i < cells; ++i) {
            GameObject& c = scene.Instantiate(cell, *lenta);
            c.SetName("Drop" + std::to_string(i));
            c.GetComponent<Drop>()->idItems = Skin(1, i % 2 == 0 ? 1 : 4);
        }
        lenta->rect().anchoredPosition = {-start, 0};
        scene.ApplyLayout();
    }
    std::string Prize() const { return roll->winObjectCell() ? roll->winObjectCell()->name() : ""; }

    OpenCase* roll = nullptr;
    GameObject* lenta = nullptr;
    GameObject* spawn = nullptr;
    ScrollScript* strip = nullptr;
};

TEST_F(ScrollScriptTest, EachPassingCellTicksAndTintsOnceAndTheLastOneIsHandedOverOnce) {
    // 3 world units a second, slowing by 1.2: about 3.78 units, from cell 0 into cell 3.
    StartRoll(10, -3, 1.2f);
    int tintChanges = 0;
    Color tint = strip->arrow[0]->color;
    int frames = FramesUntil([&] {
        if (strip->arrow[0]->color != tint) ++tintChanges, tint = strip->arrow[0]->color;
        return strip->speed() == 0;
    });
    EXPECT_GT(frames, 100) << "each cell stays under the arrow for many frames";
    EXPECT_EQ(sounds->Count("tick"), 4) << "cells 0 to 3 passed";
    EXPECT_EQ(tintChanges, 4);
    EXPECT_EQ(Prize(), "Drop3") << "handed over in the first frame with speed 0";
    EXPECT_EQ(strip->arrow[0]->color, (Color{1, 0, 0, 1})) << "Drop3 is Red";
    EXPECT_EQ(strip->arrow[1]->color, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(roll->open);

    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_EQ(spawn->childCount(), 1u) << "one hand-over";
    EXPECT_EQ(sounds->Count("close") + sounds->Count("close-rare"), 1);
    EXPECT_EQ(sounds->Count("close"), 1) << "the template is not tagged Red or Yellow";
}

TEST_F(ScrollScriptTest, StoppingInAGapCreepsLeftUntilTheNextCellArrives) {
    // 1 world unit a second stopped within one frame: the strip stands in the gap after cell 0.
    StartRoll(105, -1, 60);
    Frame();
    EXPECT_EQ(Prize(), "");
    int frames = FramesUntil([&] { return !roll->open; });
    EXPECT_GE(frames, 5) << "the gap is 20 units wide";
    EXPECT_EQ(Prize(), "Drop1");
    float arrowAt = -lenta->rect().anchoredPosition.x;
    EXPECT_GE(arrowAt, kCell + kGap - 0.01f) << "a touching edge counts";
    EXPECT_LT(arrowAt, kCell + kGap + 3) << "it stops as soon as the cell is there";
    EXPECT_EQ(spawn->childCount(), 1u);
    EXPECT_EQ(sounds->Count("close"), 1);
}

TEST_F(ScrollScriptTest, ARareCellTaggedRedOrYellowClosesWithTheBrighterSound) {
    for (const char* tag : {"Red", "Yellow"}) {
        sounds->clips.clear();
        StartRoll(40, -1, 60, 1);
        lenta->FindChild("Drop0")->SetTag(tag);
        FramesUntil([&] { return !roll->open; });
        EXPECT_EQ(sounds->Count("close-rare"), 1) << tag;
        EXPECT_EQ(sounds->Count("close"), 0) << tag;
        roll->sp->SetActive(false);
    }
}

TEST_F(ScrollScriptTest, HidingTheRollViewMidRollClearsTheStripAndDrawsNewMotion) {
    StartRoll(10, -3, 1.2f);
    for (int i = 0; i < 30; ++i) Frame();
    ASSERT_TRUE(roll->open);
    ASSERT_GT(sounds->Count("tick"), 0);
    services->random.Script({-14.5, 2.6});
    roll->sp->SetActive(false);

    EXPECT_EQ(lenta->childCount(), 0u) << "cells are out of play at once";
    EXPECT_EQ(lenta->rect().anchoredPosition, ScrollScript::kStartPosition);
    EXPECT_EQ(strip->speed(), -14.5f);
    EXPECT_EQ(strip->deceleration(), 2.6f);
    Frame();

    // The next roll ticks its first cell again and hands its own prize over.
    sounds->clips.clear();
    StartRoll(10, -3, 1.2f);
    Frame();
    EXPECT_EQ(sounds->Count("tick"), 1);
    FramesUntil([&] { return !roll->open; });
    EXPECT_EQ(Prize(), "Drop3");
    EXPECT_EQ(sounds->Count("close"), 1);
}

TEST_F(ScrollScriptTest, ArrowTintByRarityName) {
    EXPECT_EQ(ScrollScript::ArrowTint("Blue"), (Color{0, 0, 1, 1}));
    EXPECT_EQ(ScrollScript::ArrowTint("VioletBlue"), (Color{0.8f, 0, 1, 1}));
    EXPECT_EQ(ScrollScript::ArrowTint("Purple"), (Color{1, 0, 1, 1}));
    EXPECT_EQ(ScrollScript::ArrowTint("Red"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(ScrollScript::ArrowTint("Amber"), (Color{1, 0.9215686f, 0.0156863f, 1}));
    EXPECT_EQ(ScrollScript::ArrowTint(""), std::nullopt);
}

}  // namespace
}  // namespace cr
