/*
 * Checks that Input gathers pointer drags into the next frame's Mouse X, in degrees.
 */
#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/Scene.h"

namespace cr {
namespace {

TEST(InputAxisTest, MouseXIsThisFramesDragWithTheCanvasWidthAFullTurn) {
    Input input;
    EXPECT_EQ(input.GetAxis("Mouse X"), 0) << "no movement, no turn";
    // Two quarter-width drags add up to half the canvas: 0.5 * 360 = 180. The full width leftwards
    // later gives -360, without the earlier 180.
    input.PointerDragged(Scene::kCanvasSize.x / 4);
    input.PointerDragged(Scene::kCanvasSize.x / 4);
    EXPECT_EQ(input.GetAxis("Mouse X"), 0) << "moves count from the next frame";
    input.NextFrame();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 180);
    EXPECT_EQ(input.GetAxis("Mouse Y"), 0);
    input.PointerDragged(-Scene::kCanvasSize.x);
    input.NextFrame();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), -360);
    input.NextFrame();
    EXPECT_EQ(input.GetAxis("Mouse X"), 0) << "nothing carries over";
}

}  // namespace
}  // namespace cr
