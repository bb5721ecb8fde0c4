#include "platform/sdl/CanvasView.h"

#include <gtest/gtest.h>

namespace cr {
namespace {

TEST(CanvasViewTest, TheCanvasIsScaledToFitAndCentredWithBarsWhereTheShapesDiffer) {
    struct Case {
        int width, height;
        float scale, offsetX, offsetY;
    } cases[] = {
        {540, 960, 0.5f, 0, 0},             // the default window: no bars
        {1080, 1920, 1, 0, 0},              // high DPI: twice the pixels
        {1000, 960, 0.5f, 230, 0},          // wider: bars left and right
        {540, 1160, 0.5f, 0, 100},          // taller: bars above and below
        {1920, 1080, 0.5625f, 656.25f, 0},  // a landscape window
    };
    for (const Case& c : cases) {
        CanvasView v = CanvasView::Fit(c.width, c.height);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_FLOAT_EQ(v.scale, c.scale);
        EXPECT_FLOAT_EQ(v.offsetX, c.offsetX);
        EXPECT_FLOAT_EQ(v.offsetY, c.offsetY);
        Vec2 topLeft = v.ToPixels({0, Scene::kCanvasSize.y});
        EXPECT_FLOAT_EQ(topLeft.x, c.offsetX);
        EXPECT_FLOAT_EQ(topLeft.y, c.offsetY) << "the canvas's y runs up, the window's down";
        Vec2 back = v.ToCanvas(v.ToPixels({123, 456}));
        EXPECT_NEAR(back.x, 123, 1e-3);
        EXPECT_NEAR(back.y, 456, 1e-3);
    }
}

}  // namespace
}  // namespace cr
