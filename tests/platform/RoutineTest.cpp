/*
 * Checks when a component's routines run, resume and end, and when work posted to the main-thread
 * queue runs. Scene::Tick drives both: a test sets some state, advances frames of 1/60 s and looks
 * at how far the routine's stage or the order list has got.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/Scene.h"
#include "platform/Services.h"

namespace cr {
namespace {

struct Waiter : Component {
    // 0 before the body runs, 1 while it waits, 2 after it resumed, which tells a routine that
    // never began from one that never resumed.
    int stage = 0;
    // Negative until the routine resumes, so the elapsed-time check fails if it never does.
    double resumedAt = -1;
    bool flag = false;

    Routine WaitSeconds(double s) {
        stage = 1;
        co_await Wait(s);
        resumedAt = services().time.time();
        stage = 2;
    }
    Routine WaitFlag() {
        stage = 1;
        // The condition reads a member through this, so it may be tested only while the component
        // lives.
        co_await WaitUntil([this] { return flag; });
        stage = 2;
    }
};

class RoutineTest : public ::testing::Test {
protected:
    std::unique_ptr<Services> services = Services::InMemory();
    Scene scene{*services};
    GameObject& object = scene.root().AddChild("O");
    Waiter& waiter = object.AddComponent<Waiter>();
    void SetUp() override { scene.Tick(1.0 / 60); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(1.0 / 60);
    }
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitAndResumesOnceTheTimeHasPassed) {
    double start = services->time.time();
    waiter.StartRoutine(waiter.WaitSeconds(1.0));
    EXPECT_EQ(waiter.stage, 1);
    // 59 frames make about 0.983 s, short of the wait. The 60th completes the second up to
    // rounding, which the 1e-9 below allows for.
    Frames(59);
    EXPECT_EQ(waiter.stage, 1);
    Frames(1);
    EXPECT_EQ(waiter.stage, 2) << "the 60th frame of 1/60 s has passed one second";
    EXPECT_GE(waiter.resumedAt - start, 1.0 - 1e-9);
}

TEST_F(RoutineTest, WaitUntilTestsItsConditionOncePerFrame) {
    waiter.StartRoutine(waiter.WaitFlag());
    Frames(5);
    EXPECT_EQ(waiter.stage, 1);
    waiter.flag = true;
    Frames(1);
    EXPECT_EQ(waiter.stage, 2);
}

TEST_F(RoutineTest, StopsWhenItsObjectBecomesInactiveOrIsDestroyed) {
    waiter.StartRoutine(waiter.WaitFlag());
    // Off and on again with no frame between: the next tick finds an active object and a set flag,
    // so only the deactivation itself can have ended the routine.
    object.SetActive(false);
    object.SetActive(true);
    waiter.flag = true;
    Frames(2);
    EXPECT_EQ(waiter.stage, 1) << "hiding the object ended the routine";

    waiter.flag = false;
    waiter.StartRoutine(waiter.WaitFlag());
    scene.Destroy(object);
    waiter.flag = true;
    Frames(1);  // must not resume a routine of a destroyed component
}

TEST_F(RoutineTest, AnInactiveComponentCannotStartOne) {
    object.SetActive(false);
    waiter.StartRoutine(waiter.WaitFlag());  // runs to its first wait, then is dropped
    object.SetActive(true);
    waiter.flag = true;
    Frames(1);
    EXPECT_EQ(waiter.stage, 1);
    EXPECT_TRUE(services->log.Contains("routine of an inactive object"));
}

TEST(MainThreadQueueTest, RunsWorkInArrivalOrderAtTheStartOfTheFrame) {
    auto services = Services::InMemory();
    Scene scene(*services);
    std::vector<int> order;
    services->mainThread.Post([&] { order.push_back(1); });
    services->mainThread.Post([&] {
        order.push_back(2);
        services->mainThread.Post([&] { order.push_back(3); });
    });
    scene.Tick(1.0 / 60);
    EXPECT_EQ(order, (std::vector<int>{1, 2}))
        << "work posted while draining waits for the next frame";
    scene.Tick(1.0 / 60);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace cr
