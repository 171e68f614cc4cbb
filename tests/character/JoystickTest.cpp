// The virtual joystick: where it may start, its squared strength, the knob, the keyboard axes,
// the mouse, and letting go — driven through the engine's input and interface.
#include "HudFixture.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

using namespace chartest;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// Drives the on-screen stick with queued touches, mouse moves and keys, then reads what came out.
// A press inside the sensitive area places the base, later moves of that same press become a
// vector in the input controller's joystickDelta, and that vector reaches the player's
// moveNormalDir. Queued touches and keys are handled by the next Step, so the tests step before
// they check.
class Joystick : public HudTest {
protected:
    engine::RectTransform* Base() { return joystick->joystickRect.Get(); }
    engine::RectTransform* Knob() { return joystick->joystickPoint.Get(); }
    bool BaseShown() { return Base()->GetEntity().ActiveSelf(); }
};

void ExpectVec(Vec2 actual, Vec2 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(Joystick, StartsHiddenWithTheSquareOfTheBaseWidth) {
    // k0 is the squared base width, 40000 here, and divides the squared thumb distance to give the
    // strength.
    EXPECT_FLOAT_EQ(joystick->k0, 200.0f * 200.0f);
    EXPECT_FALSE(BaseShown());
    EXPECT_FALSE(joystick->isActive);
    EXPECT_EQ(joystick->myInputListener.Get(), input) << "the input controller listens";
}

struct StrengthCase {
    const char* what;
    Vec2 offset;
    Vec2 delta;
};

class SquaredStrength : public Joystick, public ::testing::WithParamInterface<StrengthCase> {};

// The strength is the squared distance from the start over k0, held at 1, and it scales the unit
// direction. A thumb 100 to the right gives 10000 / 40000 = 0.25. The diagonal case has squared
// distance 20000, so strength 0.5, and 0.5 * 0.7071 = 0.3536 on each axis.
TEST_P(SquaredStrength, GrowsWithTheSquareOfTheDistanceAndKeepsTheDirection) {
    UseTouchScreen(true);
    const Vec2 start{200, 200};
    Finger(0, TouchPhase::Began, start);
    Step();
    ASSERT_TRUE(joystick->isActive);
    Finger(0, TouchPhase::Moved, start + GetParam().offset);
    Step();
    ExpectVec(input->joystickDelta, GetParam().delta);
    ExpectVec(player->moveNormalDir, GetParam().delta);
}

// The centred case has no direction to normalise and must still give a plain zero vector.
INSTANTIATE_TEST_SUITE_P(Offsets, SquaredStrength,
                         ::testing::Values(StrengthCase{"HalfTheBasesWidth", {100, 0}, {0.25f, 0}},
                                           StrengthCase{"TheFullWidth", {200, 0}, {1, 0}},
                                           StrengthCase{"BeyondIt", {300, 0}, {1, 0}},
                                           StrengthCase{"AQuarterDown", {0, -50}, {0, -0.0625f}},
                                           StrengthCase{"Diagonal", {100, 100}, {0.35355339f, 0.35355339f}},
                                           StrengthCase{"Centred", {0, 0}, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Joystick, TheBaseAppearsUnderTheThumbAndTheKnobFollowsBeyondItsEdge) {
    UseTouchScreen(true);
    Finger(3, TouchPhase::Began, {250, 180});
    Step();
    EXPECT_EQ(joystick->fingerId, 3);
    EXPECT_TRUE(BaseShown());
    ExpectVec(Base()->ScreenRect().Center(), {250, 180});
    ExpectVec(Knob()->ScreenRect().Center(), {250, 180});
    Finger(3, TouchPhase::Moved, {250, 600});  // 420 pixels up, well past the base
    Step();
    // The knob is not held to the base and sits under the thumb, while the strength stays at 1
    // although 420 squared over 40000 is 4.41.
    ExpectVec(Knob()->ScreenRect().Center(), {250, 600}, 1e-3f);
    ExpectVec(Base()->ScreenRect().Center(), {250, 180});
    ExpectVec(input->joystickDelta, {0, 1});

    Finger(3, TouchPhase::Ended, {250, 600});
    Step();
    EXPECT_FALSE(joystick->isActive);
    EXPECT_EQ(joystick->fingerId, -1);
    EXPECT_FALSE(BaseShown());
    ExpectVec(input->joystickDelta, {0, 0});
    ExpectVec(Knob()->ScreenRect().Center(), Base()->ScreenRect().Center());
}

TEST_F(Joystick, ATouchThatBeginsOutsideTheSensitiveAreaDoesNothing) {
    UseTouchScreen(true);
    Finger(0, TouchPhase::Began, {700, 600});
    Step();
    Finger(0, TouchPhase::Moved, {300, 200});  // slides into the area
    Step();
    // The place where a touch begins decides whether it may take the stick, so sliding in later
    // does not start it.
    EXPECT_FALSE(joystick->isActive);
    EXPECT_FALSE(BaseShown());
    ExpectVec(input->joystickDelta, {0, 0});
}

TEST_F(Joystick, AFingerThatWasIgnoredDoesNotLetGoOfTheStick) {
    UseTouchScreen(true);
    Finger(0, TouchPhase::Began, {200, 200});
    Step();
    // Both touches arrive in one frame. The new finger must neither take over the id nor shift the
    // origin from which the 0.25 is measured.
    Finger(0, TouchPhase::Moved, {300, 200});
    Finger(1, TouchPhase::Began, {400, 300});  // a second thumb on the area
    Step();
    EXPECT_EQ(joystick->fingerId, 0);
    Finger(1, TouchPhase::Ended, {400, 300});
    Step();
    EXPECT_TRUE(joystick->isActive);
    ExpectVec(input->joystickDelta, {0.25f, 0});
    Finger(0, TouchPhase::Ended, {300, 200});
    Step();
    EXPECT_FALSE(joystick->isActive);
    ExpectVec(input->joystickDelta, {0, 0});
}

TEST_F(Joystick, HiddenWhileHeldItLetsGoAndStaysIdleWhenShownAgain) {
    UseTouchScreen(true);
    Finger(0, TouchPhase::Began, {200, 200});
    Step();
    Finger(0, TouchPhase::Moved, {400, 200});
    Step();
    ASSERT_TRUE(joystick->isActive);
    engine::Entity& area = joystick->GetEntity();
    area.SetActive(false);  // the walking panel gives way to a vehicle's
    // Checked without a Step in between: letting go happens inside SetActive itself, so no stale
    // vector keeps the player walking while the area is hidden.
    EXPECT_FALSE(joystick->isActive);
    ExpectVec(input->joystickDelta, {0, 0});
    Finger(0, TouchPhase::Ended, {400, 200});
    Step(2);
    area.SetActive(true);
    Step(3);
    EXPECT_FALSE(joystick->isActive);
    ExpectVec(input->joystickDelta, {0, 0});
    ExpectVec(player->moveNormalDir, {0, 0});
}

TEST_F(Joystick, TheMouseDrivesItOnADesktop) {
    MouseDown({200, 200});
    EXPECT_TRUE(joystick->isActive);
    // A mouse press leaves the id at -1, the same as an idle stick, so isActive is what tells the
    // two apart.
    EXPECT_EQ(joystick->fingerId, -1);
    MouseTo({300, 200});
    ExpectVec(input->joystickDelta, {0.25f, 0});
    MouseTo({200, 0});
    ExpectVec(input->joystickDelta, {0, -1});
    MouseUp({200, 0});
    EXPECT_FALSE(joystick->isActive);
    EXPECT_FALSE(BaseShown());
    ExpectVec(input->joystickDelta, {0, 0});
}

TEST_F(Joystick, TheKeyboardAxesDriveItWhileNoPressIsActive) {
    In().QueueKey(engine::KeyCode::D, true);
    In().QueueKey(engine::KeyCode::W, true);
    // Forty frames let the axes settle at 1. They are passed on as they are, so two keys give (1,
    // 1), longer than the unit length a thumb can reach.
    Step(40);
    ExpectVec(joystick->delta,
              {engine::Input::GetAxis("Horizontal"), engine::Input::GetAxis("Vertical")});
    ExpectVec(input->joystickDelta, {1, 1});
    ExpectVec(player->moveNormalDir, {1, 1});
    // A press takes over from the keys.
    MouseDown({200, 200});
    MouseTo({200, 300});
    ExpectVec(input->joystickDelta, {0, 0.25f});
    // Let go, the keys drive it again from the same frame.
    MouseUp({200, 300});
    // D and W were never released, so their axes still stand at 1.
    ExpectVec(input->joystickDelta, {1, 1});
}

TEST_F(Joystick, ATouchScreenReportsNothingWhileIdle) {
    UseTouchScreen(true);
    In().QueueKey(engine::KeyCode::D, true);
    Step(30);
    ExpectVec(input->joystickDelta, {0, 0});
}

// The stick is read before the input controller, and that before the character moves: the
// character moves in the frame the thumb moves and stops in the frame it lifts.
TEST_F(Joystick, TheCharacterFollowsTheStickInTheSameFrame) {
    UseTouchScreen(true);
    Step(3);
    ASSERT_TRUE(player->IsGrounded());
    Finger(0, TouchPhase::Began, {200, 200});
    Step();
    float x0 = player->GetTransform().Position().x;
    Finger(0, TouchPhase::Moved, {400, 200});  // full right
    Step();
    float x1 = player->GetTransform().Position().x;
    // Full deflection walks at 7 units a second, about 0.1167 in one frame.
    EXPECT_NEAR(x1 - x0, 7.0f / 60.0f, 1e-3f);
    Step(5);
    Finger(0, TouchPhase::Ended, {400, 200});
    // Read after the lift is queued but before the step that handles it, so equality means that
    // this frame adds no movement.
    float before = player->GetTransform().Position().x;
    Step();
    EXPECT_FLOAT_EQ(player->GetTransform().Position().x, before);
}

}  // namespace
