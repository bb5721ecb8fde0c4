/*
 * Builds small scenes and checks results worked out from rectangles: ray hits, trigger contacts,
 * grid cells, gradient blends and scroll limits. Scene tests place objects first and then run a
 * frame, which brings contacts, layout and scroll position up to date before they are read. The
 * gradient test calls the blend directly and needs no frame. Canvas coordinates start at the
 * bottom left with y growing upwards, and the expected numbers rest on a canvas of 1080 by 1920.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/Collider2D.h"
#include "platform/LayoutGroup.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/UIGradient.h"

namespace cr {
namespace {

// Adds a name at each begun contact, so a repeated contact with the same object shows up as a
// longer list.
struct ContactLog : Component {
    std::vector<std::string> names;
    void OnTriggerEnter2D(GameObject& other) override { names.push_back(other.name()); }
};

class SceneTest : public ::testing::Test {
protected:
    std::unique_ptr<Services> services = Services::InMemory();
    Scene scene{*services};
    void Frame() { scene.Tick(1.0 / 60); }
    // The position is measured from the parent's bottom-left corner, which is a canvas position
    // only for children of the root. The collider gets the rectangle's size, so the two coincide.
    GameObject& Box(GameObject& parent, std::string name, Vec2 canvasCentre, Vec2 size,
                    bool trigger) {
        GameObject& o = parent.AddChild(std::move(name));
        o.rect().Place({0, 0}, canvasCentre, size);
        auto& c = o.AddComponent<Collider2D>();
        c.SetBox(size);
        c.isTrigger = trigger;
        return o;
    }
};

TEST_F(SceneTest, RayHitsTheNearestActiveAreaStraightUp) {
    scene.SetLayoutUnitsPerWorldUnit(100);
    // World x = 0 is the canvas centre, 540; y = -1 world is 860 on the canvas.
    Box(scene.root(), "Far", {540, 1500}, {100, 100}, false);
    GameObject& near = Box(scene.root(), "Near", {560, 1000}, {100, 100}, false);
    Box(scene.root(), "Aside", {800, 900}, {100, 100}, false);
    Frame();
    auto hit = scene.physics().Raycast({0, -1}, {0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.object->name(), "Near");
    // Near covers y from 950 to 1050 and the ray starts at 860, so it travels 90 units, or 0.9 in
    // world units. Near's x range, 510 to 610, contains 540; Aside's starts at 750, so the ray
    // passes it.
    EXPECT_NEAR(hit.distance, 0.9f, 1e-4);
    near.SetActive(false);
    // No frame runs after the hiding: a ray cast must leave out inactive objects at once.
    EXPECT_EQ(scene.physics().Raycast({0, -1}, {0, 1}).object->name(), "Far");
    EXPECT_FALSE(scene.physics().Raycast({0, -1}, {0, -1})) << "nothing below";
}

TEST_F(SceneTest, TriggerContactBeginsOnceAndAgainAfterReEnabling) {
    GameObject& pointer = Box(scene.root(), "Pointer", {500, 500}, {20, 20}, true);
    auto& contacts = pointer.AddComponent<ContactLog>();
    GameObject& wheel = scene.root().AddChild("Wheel");
    wheel.rect().Place({0, 0}, {500, 400}, {10, 10});
    GameObject& sector = Box(wheel, "Green", {0, 0}, {40, 40}, true);
    // Anchored anew to the wheel's centre, so its offset is the arm that the wheel's rotation
    // swings. At offset zero it covers y from 380 to 420, clear of the pointer's 490 to 510.
    sector.rect().Place({0.5f, 0.5f}, {0, 0}, {40, 40});
    Frame();
    EXPECT_TRUE(contacts.names.empty());
    // Turning the wheel by 180° about its pivot swings the sector from below to above.
    sector.rect().anchoredPosition = {0, -100};
    // The half turn maps the offset (0, -100) to (0, 100), which puts the sector at (500, 500),
    // right on the pointer.
    wheel.rect().rotation = 180;
    Frame();
    EXPECT_EQ(contacts.names, (std::vector<std::string>{"Green"}));
    Frame();
    EXPECT_EQ(contacts.names.size(), 1u) << "a continuing overlap is not a new contact";
    // Switching the pointer off and on makes it forget its contacts, so the unchanged overlap is
    // reported again.
    pointer.SetActive(false);
    pointer.SetActive(true);
    Frame();
    EXPECT_EQ(contacts.names.size(), 2u) << "the first check after enabling counts every overlap";
}

TEST_F(SceneTest, GridPlacesChildrenInRowsFromTheTopLeft) {
    GameObject& grid = scene.root().AddChild("Grid");
    // Anchor and pivot are both the top-left corner, so the grid's corner lies at (0, 1920). Three
    // cells and two gaps take 660 of the 700 width.
    grid.rect().Place({0, 1}, {0, 0}, {700, 1000}, {0, 1});
    auto& layout = grid.AddComponent<GridLayout>();
    layout.cellSize = {200, 200};
    layout.spacing = {30, 30};
    layout.columns = 3;
    for (int i = 0; i < 4; ++i) grid.AddChild("c" + std::to_string(i));
    Frame();
    auto corner = [&](int i) {
        GameObject& c = *grid.GetChild(static_cast<std::size_t>(i));
        Rect r = c.rect().LocalRect();
        // LocalRect is relative to the pivot and y grows upwards, so the top-left corner is at r.y
        // + r.h.
        return c.rect().LocalToCanvas().Apply({r.x, r.y + r.h});
    };
    EXPECT_EQ(corner(0), (Vec2{0, 1920}));
    // Each step is cell plus spacing, 230: the third column starts at 460, and the fourth child
    // opens a row 230 lower.
    EXPECT_EQ(corner(2), (Vec2{460, 1920}));
    EXPECT_EQ(corner(3), (Vec2{0, 1920 - 230}));
}

// A centred 200 × 100 rectangle: angle 0 runs bottom (color2) to top (color1), 90 left to right.
TEST(UIGradientTest, BlendFollowsTheAngleAndTheAspectCorrection) {
    auto services = Services::InMemory();
    Scene scene(*services);
    auto& g = scene.root().AddChild("G").AddComponent<UIGradient>();
    Rect r{-100, -50, 200, 100};
    // t is the share of color1 at the vertex. The 45 degree rows reach exactly 0 and 1 at opposite
    // corners although the rectangle is twice as wide as it is high.
    struct Row {
        float angle;
        bool ignoreRatio;
        Vec2 vertex;
        float t;
    } rows[] = {
        {0, true, {0, -50}, 0},   {0, true, {0, 50}, 1},      {0, true, {0, 0}, 0.5f},
        {90, true, {-100, 0}, 0}, {90, true, {100, 0}, 1},    {180, true, {0, 50}, 0},
        {45, true, {100, 50}, 1}, {45, true, {-100, -50}, 0}, {0, false, {0, 50}, 1},
        {90, false, {100, 0}, 1}, {45, false, {0, 0}, 0.5f},
    };
    for (auto& row : rows) {
        g.m_angle = row.angle;
        g.m_ignoreRatio = row.ignoreRatio;
        EXPECT_NEAR(g.BlendAt(r, row.vertex), row.t, 1e-5) << row.angle << " " << row.ignoreRatio;
    }
    g.m_color1 = {1, 0, 0, 1};
    g.m_color2 = {0, 0, 1, 1};
    g.m_angle = 0;
    EXPECT_EQ(g.ColorAt(r, {0, 0}), (Color{0.5f, 0, 0.5f, 1}));
}

TEST_F(SceneTest, ScrollViewPullsShrunkContentBackIntoBounds) {
    GameObject& view = scene.root().AddChild("View");
    view.rect().Place({0, 0}, {540, 960}, {1000, 1000});
    auto& scroll = view.AddComponent<ScrollRect>();
    GameObject& content = view.AddChild("Content");
    // The content hangs from the view's top edge by its own top, so anchoredPosition.y is the
    // distance scrolled, here from 0 to 5000 - 1000 = 4000.
    content.rect().Place({0.5f, 1}, {0, 0}, {1000, 5000}, {0.5f, 1});
    scroll.content = content;
    Frame();
    scroll.ScrollBy({0, 3500});
    EXPECT_FLOAT_EQ(content.rect().anchoredPosition.y, 3500);
    // A sale leaves fewer rows: the view must not show blank space below the last one.
    content.rect().sizeDelta.y = 1600;
    Frame();
    // With 1600 of content in a view of 1000 the furthest scroll is 600; the frame brings the old
    // 3500 back to it.
    EXPECT_FLOAT_EQ(content.rect().anchoredPosition.y, 600);
}

}  // namespace
}  // namespace cr
