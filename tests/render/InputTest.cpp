/*
 * Injects key, mouse, touch, text and focus events into a World's InputSystem and checks what the
 * static Input queries report on the frames that follow. Events are queued through In(), Step()
 * runs the frame that takes them in, and the expectations then read the result. The fixture makes
 * its World current in SetUp because the Input functions take no world argument and answer for the
 * current one. Pressed and released edges, wheel movement and typed text last a single frame, so
 * many tests step again just to see them gone.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

using namespace engine;

namespace {

class InputInjection : public ::testing::Test {
protected:
    void SetUp() override { world.MakeCurrent(); }
    InputSystem& In() { return *world.System<InputSystem>(); }
    void Step(int n = 1) { world.RunFrames(n); }
    World world;
};

}  // namespace

TEST_F(InputInjection, KeysGoDownAreHeldAndComeUp) {
    In().QueueKey(KeyCode::Space, true);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    In().QueueKey(KeyCode::Space, false);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

// Both events are queued before one frame, yet they come out over two: the press is reported first
// and the release waits for the next frame. Code that polls GetKeyDown once a frame therefore
// still sees a quick tap.
TEST_F(InputInjection, ATapWithinOneFrameIsStillSeenPressedThenReleased) {
    In().QueueKey(KeyCode::Escape, true);
    In().QueueKey(KeyCode::Escape, false);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(InputInjection, AxesRiseAndFallSmoothly) {
    // Sensitivity and gravity are 3 per second: 1/60 s frames move the value by 0.05.
    In().QueueKey(KeyCode::D, true);
    Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.05f, 1e-4f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // Ten frames in all since the press: 10 x 0.05 = 0.5.
    Step(9);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
    // Thirty more frames would add 1.5, so this also shows the value stopping at 1. Ten frames of
    // release then take it back to 1 - 0.5 = 0.5.
    Step(30);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    In().QueueKey(KeyCode::D, false);
    Step(10);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
    // The opposite key starts from the middle, not from where the value was.
    In().QueueKey(KeyCode::LeftArrow, true);
    // The axis still stood at 0.5. Snapping to 0 before moving gives -0.05 after one frame, where
    // a plain slide would give 0.45.
    Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-4f);
    In().QueueKey(KeyCode::LeftArrow, false);
    In().QueueKey(KeyCode::W, true);
    In().QueueKey(KeyCode::S, true);
    Step(5);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.0f) << "both keys cancel";
    EXPECT_FLOAT_EQ(Input::GetAxis("Nonsense"), 0.0f);
}

TEST_F(InputInjection, MousePositionButtonsAndWheel) {
    In().QueueMouseMove({100, 50});
    In().QueueMouseButton(1, true);
    In().QueueWheel({0, 2});
    Step();
    EXPECT_EQ(Input::MousePosition(), Vec3(100, 50, 0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::MouseScrollDelta(), Vec2(0, 2));
    In().QueueMouseMove({130, 90});
    Step();
    // The delta is the move between the two frames: (130 - 100, 90 - 50).
    EXPECT_EQ(In().MouseDelta(), Vec2(30, 40));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::MouseScrollDelta(), Vec2(0, 0));
    In().QueueMouseButton(1, false);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
}

TEST_F(InputInjection, TwoTouchesWithTheirOwnFingersAndPhases) {
    In().touchSupported = true;
    In().QueueTouch(0, TouchPhase::Began, {10, 10});
    In().QueueTouch(1, TouchPhase::Began, {500, 300});
    Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).position, Vec2(500, 300));

    In().QueueTouch(1, TouchPhase::Moved, {520, 310});
    Step();
    // Finger 0 sent no event this frame, so its phase goes from Began to Stationary by itself
    // while finger 1 moves.
    EXPECT_EQ(In().FindTouch(0)->phase, TouchPhase::Stationary);
    EXPECT_EQ(In().FindTouch(1)->phase, TouchPhase::Moved);
    EXPECT_EQ(In().FindTouch(1)->deltaPosition, Vec2(20, 10));

    In().QueueTouch(0, TouchPhase::Ended, {12, 12});
    Step();
    EXPECT_EQ(In().FindTouch(0)->phase, TouchPhase::Ended);
    // An ended touch stays readable for one frame and is then removed. The remaining finger moves
    // to index 0 but keeps its id 1, so an index does not identify a finger across frames.
    Step();
    EXPECT_EQ(In().FindTouch(0), nullptr);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(InputInjection, AFingerLiftedInTheFrameItWentDownIsSeenDownFirst) {
    In().QueueTouch(3, TouchPhase::Began, {5, 5});
    In().QueueTouch(3, TouchPhase::Ended, {5, 5});
    Step();
    ASSERT_NE(In().FindTouch(3), nullptr);
    EXPECT_EQ(In().FindTouch(3)->phase, TouchPhase::Began);
    Step();
    EXPECT_EQ(In().FindTouch(3)->phase, TouchPhase::Ended);
}

// A held left button is reported as a touch under kMouseFingerId with the usual phases, while
// TouchSupported() and RealTouches() go on describing the device as having no touch.
TEST_F(InputInjection, TheMouseStandsInForAFingerWithoutMakingATouchDevice) {
    ASSERT_FALSE(Input::TouchSupported());
    In().QueueMouseMove({200, 100});
    In().QueueMouseButton(0, true);
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, InputSystem::kMouseFingerId);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    In().QueueMouseMove({250, 100});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(50, 0));
    In().QueueMouseButton(0, false);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::TouchSupported()) << "a mouse keeps the mouse-and-keyboard path";
    EXPECT_TRUE(In().RealTouches().empty());
}

TEST_F(InputInjection, TypedTextLastsOneFrame) {
    // Text queued in several pieces before a frame is joined in queue order, and non-ASCII letters
    // come through intact.
    In().QueueText("пр");
    In().QueueText("ivet");
    Step();
    EXPECT_EQ(Input::InputString(), "прivet");
    Step();
    EXPECT_EQ(Input::InputString(), "");
}

TEST_F(InputInjection, LosingFocusPausesTheApplication) {
    std::vector<bool> seen;
    world.applicationPaused.Add([&](bool p) { seen.push_back(p); });
    In().QueueFocus(false);
    Step();
    EXPECT_TRUE(world.Application().paused);
    In().QueueFocus(true);
    Step();
    EXPECT_FALSE(world.Application().paused);
    // Exactly two entries: the callback runs on each change of state, not on each frame.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(InputInjection, TheAccelerometerReadsZeroUntilSet) {
    EXPECT_EQ(Input::Acceleration(), Vec3());
    // Written directly instead of queued, so it can be read without running a frame.
    In().acceleration = {0, -1, 0};
    EXPECT_EQ(Input::Acceleration(), Vec3(0, -1, 0));
}

TEST(InputWorlds, EveryWorldHasItsOwnInput) {
    World a, b;
    a.System<InputSystem>()->QueueKey(KeyCode::A, true);
    a.Step(1.0 / 60);
    // The second world is stepped too, so the key is absent there because its input is separate,
    // not because no frame ran.
    b.Step(1.0 / 60);
    {
        World::Scope scope(a);
        EXPECT_TRUE(Input::GetKey(KeyCode::A));
    }
    World::Scope scope(b);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
}
