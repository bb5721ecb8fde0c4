/*
 * Drives a PointerInput by hand over a small scene held in memory and checks how the widgets
 * answer presses, drags, the wheel and typing. The fixture builds the widgets and runs one tick,
 * so their rectangles are laid out before the first hit test. Tests then pass canvas points and
 * explicit times in seconds, because the speed of a drag comes from both. A glide after the
 * release needs more scene ticks, which the test runs itself.
 */
#include "platform/sdl/PointerInput.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/LayoutGroup.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Toggle.h"

namespace cr {
namespace {

// Canvas points (y up) of the fixture: a button at the top, a scroll view in the middle whose
// list of buttons runs far below it, a slider, a toggle and an input field at the bottom.
constexpr Vec2 kTopButton{540, 1700};
constexpr Vec2 kViewport{540, 960};  // 1080 × 800 around this centre
constexpr Vec2 kSlider{540, 400};    // 800 wide
constexpr Vec2 kToggle{200, 200};
constexpr Vec2 kField{700, 200};

class PointerInputTest : public ::testing::Test {
protected:
    // The order of these three matters: each is built after the one it refers to and destroyed
    // before it. The raw pointers below point at components that belong to the scene.
    std::unique_ptr<Services> services = Services::InMemory();
    Scene scene{*services};
    PointerInput pointer{scene};
    Button* top = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<Button*> rows;
    Slider* slider = nullptr;
    Toggle* toggle = nullptr;
    InputField* field = nullptr;
    int topClicks = 0, rowClicks = 0;
    double now = 0;

    void SetUp() override {
        GameObject& root = scene.root();
        top = &Place(root, "Top", kTopButton, {400, 120}).AddComponent<Button>();
        top->AddListener([this] { ++topClicks; });

        GameObject& viewport = Place(root, "List", kViewport, {1080, 800});
        scroll = &viewport.AddComponent<ScrollRect>();
        GameObject& content = viewport.AddChild("Content");
        // Hung from the viewport's top edge and as wide as it: a sizeDelta of 0 across adds
        // nothing to that width. The 20 rows of 200 fill the height of 4000, and a growing
        // anchoredPosition.y lifts the content to show later rows.
        content.rect().anchorMin = {0, 1};
        content.rect().anchorMax = {1, 1};
        content.rect().pivot = {0.5f, 1};
        content.rect().sizeDelta = {0, 4000};
        content.AddComponent<ColumnLayout>();
        scroll->content = content;
        for (int i = 0; i < 20; ++i) {
            GameObject& row = content.AddChild("Row" + std::to_string(i));
            row.rect().sizeDelta = {1080, 200};
            rows.push_back(&row.AddComponent<Button>());
            rows.back()->AddListener([this] { ++rowClicks; });
        }
        slider = &Place(root, "Slider", kSlider, {800, 80}).AddComponent<Slider>();
        toggle = &Place(root, "Toggle", kToggle, {175, 100}).AddComponent<Toggle>();
        field = &Place(root, "Field", kField, {500, 100}).AddComponent<InputField>();
        scene.Tick(1.0 / 60);
    }

    static GameObject& Place(GameObject& parent, std::string name, Vec2 at, Vec2 size) {
        GameObject& o = parent.AddChild(std::move(name));
        o.rect().Place({0, 0}, at, size);
        return o;
    }
    // A press, moves in 10 ms steps along the way, and a release.
    void Drag(Vec2 from, Vec2 to, int steps = 10) {
        pointer.Down(from, now);
        // The clock runs on between drags, so the next one starts no earlier than the last ended.
        // With 0 steps the loop is skipped, which also avoids dividing by zero, and the release
        // comes at the time of the press.
        for (int i = 1; i <= steps; ++i) {
            now += 0.01;
            float t = static_cast<float>(i) / static_cast<float>(steps);
            pointer.Move(from + (to - from) * t, now);
        }
        pointer.Up(to, now);
    }
    void Tap(Vec2 at) { Drag(at, at, 0); }
    float ScrollY() const { return scroll->content->rect().anchoredPosition.y; }
};

TEST_F(PointerInputTest, APressCountsOnlyWhenReleasedOverTheSameButton) {
    struct Case {
        const char* what;
        Vec2 down, up;
        int clicks;
    } cases[] = {
        {"released over it", kTopButton, kTopButton + Vec2{150, 40}, 1},
        {"dragged off and released outside", kTopButton, kTopButton + Vec2{0, -300}, 0},
        {"pressed elsewhere, released over it", kTopButton + Vec2{0, -300}, kTopButton, 0},
    };
    // 300 below the button's centre is y 1400: outside the button (1640 to 1760) and above the
    // list, whose top is at 1360.
    for (const Case& c : cases) {
        topClicks = 0;
        Drag(c.down, c.up);
        EXPECT_EQ(topClicks, c.clicks) << c.what;
        EXPECT_FALSE(top->pressed) << c.what;
    }
}

TEST_F(PointerInputTest, ButtonShowsPressedWhileHeldOverItAndIgnoresPressesWhenNotInteractable) {
    pointer.Down(kTopButton, 0);
    EXPECT_TRUE(top->pressed);
    pointer.Move(kTopButton + Vec2{0, -300}, 0.1);
    EXPECT_FALSE(top->pressed) << "dragged off it";
    pointer.Move(kTopButton, 0.2);
    EXPECT_TRUE(top->pressed) << "back over it";
    pointer.Up(kTopButton, 0.3);
    EXPECT_EQ(topClicks, 1);

    top->interactable = false;
    pointer.Down(kTopButton, 1);
    EXPECT_FALSE(top->pressed);
    pointer.Up(kTopButton, 1.1);
    EXPECT_EQ(topClicks, 1);
}

TEST_F(PointerInputTest, DraggingAListScrollsItInsteadOfPressingTheRowAndGlidesOnAfterwards) {
    // 300 units in 0.1 s. Some of the movement may pass before the drag counts as a scroll, hence
    // a range for the offset rather than an exact value.
    Drag(kViewport, kViewport + Vec2{0, 300});
    EXPECT_EQ(rowClicks, 0) << "the drag took the press over";
    for (Button* b : rows) EXPECT_FALSE(b->pressed);
    float released = ScrollY();
    EXPECT_GT(released, 200) << "the content followed the finger up";
    EXPECT_LE(released, 300);
    for (int i = 0; i < 30; ++i) scene.Tick(1.0 / 60);
    EXPECT_GT(ScrollY(), released + 50) << "it keeps moving after the finger lifts";
    float glide = ScrollY();
    // Ten seconds of frames, enough for the glide to end; the velocity must be exactly 0, not
    // merely small.
    for (int i = 0; i < 600; ++i) scene.Tick(1.0 / 60);
    EXPECT_EQ(scroll->velocity.Length(), 0) << "and comes to rest";
    EXPECT_GE(ScrollY(), glide);
    EXPECT_LE(ScrollY(), scroll->MaxScroll());
}

TEST_F(PointerInputTest, AFingerThatStopsBeforeLiftingDoesNotGlide) {
    pointer.Down(kViewport, 0);
    for (int i = 1; i <= 10; ++i)
        pointer.Move(kViewport + Vec2{0, 30.f * static_cast<float>(i)}, 0.01 * i);
    // The last move is at 0.1 s and the release at 0.5 s, so the 3000 units a second of the moves
    // must not be handed on.
    pointer.Up(kViewport + Vec2{0, 300}, 0.5);
    EXPECT_EQ(scroll->velocity.Length(), 0);
}

TEST_F(PointerInputTest, RowsScrolledOutOfTheViewportCannotBeHitThroughWhatIsThere) {
    // Row 0 spans canvas y 1160..1360 at rest; scroll it up above the viewport's top (1360).
    scroll->ScrollBy({0, 600});
    // Brings the rows' rectangles in line with the new offset without a tick, so the taps below
    // meet them where they are now.
    scene.ApplyLayout();
    rowClicks = 0;
    Tap({540, 1500});  // where row 0 is now, outside the viewport
    EXPECT_EQ(rowClicks, 0);
    Tap(kViewport);
    EXPECT_EQ(rowClicks, 1);
    // With the list 600 up, row 4 spans y 960 to 1160, and this point is at 1060.
    EXPECT_EQ(pointer.HitTest(kViewport + Vec2{0, 100}), &rows[4]->gameObject())
        << "rows 0 to 2 went up out of view, row 3 fills the viewport's top";
}

TEST_F(PointerInputTest, TheWheelScrollsTheListUnderThePointerOnly) {
    pointer.Wheel(kViewport, {0, -2});
    EXPECT_FLOAT_EQ(ScrollY(), 2 * PointerInput::kWheelStep) << "turning towards you goes down";
    pointer.Wheel(kViewport, {0, 1});
    EXPECT_FLOAT_EQ(ScrollY(), PointerInput::kWheelStep);
    pointer.Wheel(kTopButton, {0, -1});
    EXPECT_FLOAT_EQ(ScrollY(), PointerInput::kWheelStep) << "not over the list";
    pointer.Wheel(kViewport, {0, 100});
    EXPECT_FLOAT_EQ(ScrollY(), 0) << "clamped at the top";
}

TEST_F(PointerInputTest, SliderFollowsThePointerAndTogglesFlipOnRelease) {
    slider->maxValue = 10;
    // This is x 150 and the slider begins at 140, so the press lands on it and the value is held
    // at the minimum.
    pointer.Down(kSlider + Vec2{-390, 0}, 0);  // left of the track's start, on the slider
    EXPECT_FLOAT_EQ(slider->value(), 0);
    pointer.Move(kSlider, 0.1);
    EXPECT_NEAR(slider->value(), 5, 0.01);
    pointer.Move(kSlider + Vec2{0, 600}, 0.2);  // off the slider vertically, still held
    EXPECT_NEAR(slider->value(), 5, 0.01);
    pointer.Move(kSlider + Vec2{900, 0}, 0.3);
    EXPECT_FLOAT_EQ(slider->value(), 10);
    pointer.Up(kSlider, 0.4);

    Tap(kToggle);
    EXPECT_TRUE(toggle->isOn());
    Drag(kToggle, kToggle + Vec2{0, 400});
    EXPECT_TRUE(toggle->isOn()) << "released elsewhere";
}

TEST_F(PointerInputTest, InputFieldTakesTheKeyboardOnTapAndLetsItGo) {
    int ends = 0;
    field->AddEndEditListener([&](const std::string&) { ++ends; });
    pointer.TypeText("lost");
    EXPECT_EQ(field->text(), "") << "no focus yet";
    Tap(kField);
    ASSERT_EQ(pointer.focused(), field);
    EXPECT_TRUE(field->focused);
    pointer.TypeText("Привет");
    // A Cyrillic letter takes two bytes in UTF-8, so Backspace has to remove a whole character:
    // six letters become five. With the pasted "ab" that makes seven characters in twelve bytes,
    // hence seven bullets below.
    pointer.Backspace();
    pointer.Paste("a\r\nb");
    EXPECT_EQ(field->text(), "Привеab") << "one character off, pasted lines joined";
    field->password = true;
    EXPECT_EQ(field->DisplayText(), "•••••••");
    pointer.Submit();
    EXPECT_EQ(pointer.focused(), nullptr);
    EXPECT_EQ(ends, 1);

    Tap(kField);
    Tap(kTopButton);
    EXPECT_EQ(pointer.focused(), nullptr) << "a press elsewhere ends the edit";
    EXPECT_EQ(ends, 2);

    Tap(kField);
    field->gameObject().SetActive(false);
    // Hiding a field sends no pointer event, so the focus is let go when Update next looks at it.
    pointer.Update();
    EXPECT_EQ(pointer.focused(), nullptr) << "a hidden field lets go";
    EXPECT_FALSE(field->focused);
}

TEST_F(PointerInputTest, AModalDimmerTakesPressesMeantForWhatIsBehindIt) {
    GameObject& dimmer = scene.root().AddChild("Dimmer");
    dimmer.rect().Stretch();
    dimmer.AddComponent<Image>(Color{0, 0, 0, 0.6f}).raycastTarget = true;
    // Added last, the dimmer lies over the rest; the tick gives it its rectangle before the tap.
    scene.Tick(1.0 / 60);
    Tap(kTopButton);
    EXPECT_EQ(topClicks, 0);
    dimmer.SetActive(false);
    Tap(kTopButton);
    EXPECT_EQ(topClicks, 1);
}

}  // namespace
}  // namespace cr
