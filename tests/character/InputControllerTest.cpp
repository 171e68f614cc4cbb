// The gameplay input controller: looking around with a finger or the mouse, the jump button and
// its jetpack hold, the shoot button's modes, the keys, the vehicle and camera buttons, and
// letting go of everything — driven through the engine's input and interface.
#include <vector>

#include "HudFixture.h"
#include "character/ICarOrPlayerSwitcher.h"
#include "character/IPauseMenu.h"
#include "character/JetPack.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "match/GameController.h"

using namespace chartest;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// Tests drive the controller from outside: touches, mouse moves and keys are queued on the
// engine's input, a frame runs, and the controller's public state and the local character are read
// back. Touches and keys need an explicit Step() before they count, while the mouse helpers are
// followed directly by assertions, since they run their own frame.
class InputController : public HudTest {};

// The same object has to be reachable in two ways, through the concrete class's static and through
// the interface's static, so that callers knowing just the interface reach the scene's controller.
TEST_F(InputController, RegistersAsTheMatchsInputController) {
    EXPECT_EQ(game::GameInputController::instance.Get(), input);
    EXPECT_EQ(game::IGameInputController::current->Get(), input);
}

// ---- looking around ---------------------------------------------------------------------

TEST_F(InputController, TwoFingersOnTheLookAreaInOneFrameTrackTheSecond) {
    UseTouchScreen(true);
    Finger(4, TouchPhase::Began, {700, 500});
    // Both presses arrive in one frame and the later one queued wins, so the order of these two
    // lines decides the expected id 2, not the size of the ids.
    Finger(2, TouchPhase::Began, {900, 450});
    Step();
    EXPECT_EQ(input->fingerId, 2);
    // The press frame yields no movement: the tracked position starts at the press, so the view
    // does not jump to where the finger landed.
    EXPECT_EQ(input->mouseDelta, Vec2{});
    Finger(2, TouchPhase::Moved, {930, 440});
    Finger(4, TouchPhase::Moved, {800, 600});
    Step();
    // From (900, 450) to (930, 440) is (30, -10). Finger 4 moved by (100, 100) in the same frame,
    // and none of it may leak in.
    EXPECT_EQ(input->mouseDelta, (Vec2{30, -10}));
    Finger(4, TouchPhase::Moved, {850, 650});  // only the untracked finger moves
    Step();
    EXPECT_EQ(input->mouseDelta, Vec2{});
    Finger(2, TouchPhase::Ended, {930, 440});
    Step();
    EXPECT_EQ(input->fingerId, -1);
    // Finger 4 is still down, but lifting the tracked finger does not hand the view back to it. It
    // would need a new press, so its move of (50, 50) counts for nothing.
    Finger(4, TouchPhase::Moved, {900, 700});
    Step();
    EXPECT_EQ(input->mouseDelta, Vec2{});
}

TEST_F(InputController, TheFingerThatPressedLastIsTracked) {
    UseTouchScreen(true);
    Finger(0, TouchPhase::Began, {700, 500});
    Step();
    Finger(1, TouchPhase::Began, engine::Vec2{1160, 160});  // the shoot button
    Step();
    EXPECT_EQ(input->fingerId, 1) << "dragging from the shoot button aims";
    Finger(1, TouchPhase::Moved, {1100, 200});
    Finger(0, TouchPhase::Moved, {720, 500});
    Step();
    // Finger 1 went from (1160, 160) to (1100, 200), which gives (-60, 40). Finger 0 moved 20
    // pixels right in that frame and is ignored, although it is still down on the look area.
    EXPECT_EQ(input->mouseDelta, (Vec2{-60, 40}));
}

TEST_F(InputController, AFingerLostUnderAHiddenControlStopsLooking) {
    UseTouchScreen(true);
    Finger(0, TouchPhase::Began, {700, 500});
    Step();
    // Hiding the area takes away the handler that would hear the release, but the finger's
    // movement does not depend on it: 760 - 700 still gives 60 below.
    world.Find("GameWindow/LookArea")->SetActive(false);
    Finger(0, TouchPhase::Moved, {760, 500});
    Step();
    EXPECT_EQ(input->mouseDelta, (Vec2{60, 0})) << "still down: it still looks";
    Finger(0, TouchPhase::Ended, {760, 500});  // its release reaches no handler
    // With no handler to clear the id, the controller has to notice by itself that the tracked
    // touch is gone. Two frames are allowed for that.
    Step(2);
    EXPECT_EQ(input->fingerId, -1);
    EXPECT_EQ(input->mouseDelta, Vec2{});
    // A later finger of the same number on the joystick does not turn the view.
    Finger(0, TouchPhase::Began, {200, 200});
    Step();
    // Touch ids are reused. Had id 0 stayed tracked, this joystick drag would show up as a look of
    // (60, 0).
    Finger(0, TouchPhase::Moved, {260, 200});
    Step();
    EXPECT_EQ(input->mouseDelta, Vec2{});
}

TEST_F(InputController, TheMouseLooksOnlyWhileTheShootButtonIsHeld) {
    MouseDown({700, 500});  // the free screen
    MouseTo({760, 520});
    // The mouse tests read fingerID and the touch tests fingerId. They differ in case and so are
    // two separate members: keep the spelling when copying an assertion from one kind of test to
    // the other.
    EXPECT_EQ(input->fingerID, -1);
    EXPECT_EQ(input->mouseDelta, Vec2{});
    MouseUp({760, 520});

    MouseDown(CentreOf("Shoot"));
    // On the mouse path the value 1 marks the held shoot button and -1 marks no aiming, so a press
    // on the free screen above leaves it at -1.
    EXPECT_EQ(input->fingerID, 1);
    EXPECT_EQ(input->mouseDelta, Vec2{});
    MouseTo(CentreOf("Shoot") + Vec2{-40, 25});
    EXPECT_EQ(input->mouseDelta, (Vec2{-40, 25}));
    // A frame without mouse movement has to bring the delta back to zero. A value kept from the
    // previous frame would go on turning the view.
    Step();
    EXPECT_EQ(input->mouseDelta, Vec2{}) << "a still mouse does not look";
    MouseUp(CentreOf("Shoot") + Vec2{-40, 25});
    EXPECT_EQ(input->fingerID, -1);
    // The long move after the release would give a large delta if letting go of the button did not
    // end the looking.
    MouseTo({100, 600});
    EXPECT_EQ(input->mouseDelta, Vec2{});
}

// ---- jump and jetpack -------------------------------------------------------------------

class JumpHold : public InputController {
protected:
    // Holds the jump button for `frames` frames; returns whether the jetpack flew meanwhile.
    bool HoldJump(int frames) {
        MouseDown(CentreOf("Jump"));
        bool flew = player->isJetFlying;
        // The press has already run the first frame, so the loop starts at 1. For 12 frames that
        // makes the press, 11 steps and then the release, which therefore comes 12 frames after
        // the press.
        for (int i = 1; i < frames; ++i) {
            Step();
            // Flight is accumulated over the frames, so that a jetpack that starts and stops again
            // within the hold is still reported.
            flew = flew || player->isJetFlying;
        }
        MouseUp(CentreOf("Jump"));
        return flew;
    }
};

TEST_F(JumpHold, ATapOnTheGroundOnlyJumps) {
    // Being grounded is a precondition: in the air the same press would start the jetpack on the
    // next frame instead of jumping.
    ASSERT_TRUE(player->IsGrounded());
    bool flew = HoldJump(12);  // 0.2 s
    EXPECT_FALSE(flew);
    EXPECT_FALSE(player->isJetFlying);
    EXPECT_FALSE(player->myJetPack->isRunning);
    EXPECT_GT(player->GetTransform().Position().y, 1.0f) << "it jumped";
    // The press time is stored once and not refreshed during the hold, so it lies 12 frames back
    // when the release frame has run.
    EXPECT_NEAR(input->jumpBtnDownTime, engine::Time::TimeSinceStart() - 12 * kFrame, 1e-4f);
}

TEST_F(JumpHold, HoldingOnJumpsThenFliesUntilRelease) {
    MouseDown(CentreOf("Jump"));
    // The two checks bracket the threshold of 0.3 s, which is 18 frames. After 16 steps the
    // jetpack must be off, after 19 steps (about 0.317 s) it must be on, and the frame at the
    // threshold itself is left out because rounding could tip it either way.
    Step(16);
    EXPECT_FALSE(player->isJetFlying) << "0.28 s: not yet";
    Step(3);
    EXPECT_TRUE(player->isJetFlying) << "past 0.3 s the jetpack takes over";
    EXPECT_TRUE(player->myJetPack->isRunning);
    Step(11);  // 0.5 s in all
    EXPECT_FLOAT_EQ(player->vertVelocity, 8.95f);
    MouseUp(CentreOf("Jump"));
    EXPECT_FALSE(player->isJetFlying);
    EXPECT_FALSE(player->myJetPack->isRunning);
    // A further second passes to show that the release leaves no pending hold that could start the
    // jetpack again.
    Step(60);
    EXPECT_FALSE(player->isJetFlying);
}

TEST_F(JumpHold, InTheAirAPressFliesOnTheNextFrame) {
    player->Jump();
    Step(12);
    // This makes sure the character has been off the ground long enough for the airborne case. The
    // 12 frames give about 0.2 s, comfortably over 0.12.
    ASSERT_GT(player->timeInAir, 0.12f);
    MouseDown(CentreOf("Jump"));
    EXPECT_FALSE(player->isJetFlying);
    // One frame suffices here, against the 0.3 s hold needed from the ground. The press frame
    // itself does not fly yet.
    Step();
    EXPECT_TRUE(player->isJetFlying);
    MouseUp(CentreOf("Jump"));
    EXPECT_FALSE(player->isJetFlying);
}

TEST_F(InputController, SpaceJumpsAndEscapeReleasedOpensThePause) {
    struct Pause : engine::Object, game::IPauseMenu {
        int opened = 0;
        void OnPause() override { ++opened; }
    } pause;
    game::IPauseMenu::current = engine::Ref<game::IPauseMenu>(&pause);
    In().QueueKey(engine::KeyCode::Space, true);
    Step();
    // The jump starts at 11, and the same frame already takes off 20 / 60, about 0.333, leaving
    // 10.667. The key is therefore handled before the character's vertical movement of that frame.
    EXPECT_FLOAT_EQ(player->vertVelocity, 11.0f - 20.0f / 60.0f);
    In().QueueKey(engine::KeyCode::Escape, true);
    Step();
    EXPECT_EQ(pause.opened, 0) << "on release, not on press";
    In().QueueKey(engine::KeyCode::Escape, false);
    Step();
    EXPECT_EQ(pause.opened, 1);
    // Idle frames after the release must not open the pause again: it is one call for one release,
    // not one per frame while the key is up.
    Step(3);
    EXPECT_EQ(pause.opened, 1);
    // The static outlives this test while the menu is a local object, so it is cleared before the
    // menu goes out of scope.
    game::IPauseMenu::current = nullptr;
}

// ---- shooting ---------------------------------------------------------------------------

TEST_F(InputController, ShootOnDownFiresWhileHeld) {
    MouseDown(CentreOf("Shoot"));
    EXPECT_TRUE(player->isNowShooting);
    // The shooting state has to survive frames that bring no new button event. It ends with the
    // release, not with the press frame.
    Step(5);
    EXPECT_TRUE(player->isNowShooting);
    MouseUp(CentreOf("Shoot"));
    EXPECT_FALSE(player->isNowShooting);
}

TEST_F(InputController, ShootOnUpOnlyAimsWhileHeld) {
    input->SetShootBtnMode(game::ShootBtnMode::ShootOnUp);
    MouseDown(CentreOf("Shoot"));
    EXPECT_FALSE(player->isNowShooting);
    // Aiming starts at the press in both modes; the mode moves the shot alone. That is why
    // fingerID is 1 while isNowShooting is still false.
    EXPECT_EQ(input->fingerID, 1) << "it aims";
    MouseUp(CentreOf("Shoot"));
    EXPECT_FALSE(player->isNowShooting) << "the shot starts and stops at once";
    EXPECT_EQ(input->fingerID, -1);
}

TEST_F(InputController, InThirdPersonFiringFirstTurnsTowardsTheAim) {
    match->cameraMode = game::CameraMode::TPS;
    player->TargetAndLookPoint = {100, 0, 0};  // to the right: a quarter turn
    MouseDown(CentreOf("Shoot"));
    EXPECT_FALSE(player->isNowShooting);
    EXPECT_TRUE(player->isInRotatingState);
    // The turn takes 90 / 10 = 9 frames and the shot follows it. Eight steps after the press the
    // gun must still be silent, and ten steps after it the shot must have begun, with the heading
    // within one degree of 90.
    Step(8);
    EXPECT_FALSE(player->isNowShooting);
    Step(2);
    EXPECT_TRUE(player->isNowShooting) << "9 frames of 10 degrees, then the shot";
    EXPECT_NEAR(player->GetTransform().EulerAngles().y, 90, 1.0f);
}

TEST_F(InputController, SetShootBtnModeShowsTheOrdinaryShootButton) {
    engine::Entity* normal = world.Find("GameWindow/Shoot");
    engine::Entity* longPress = world.Find("GameWindow/ShootLong");
    // The button is hidden first, so that seeing it active afterwards proves the mode change
    // switched it on.
    normal->SetActive(false);
    input->SetShootBtnMode(game::ShootBtnMode::ShootOnUp);
    EXPECT_EQ(input->shootBtnMode, game::ShootBtnMode::ShootOnUp);
    EXPECT_TRUE(normal->ActiveSelf());
    EXPECT_FALSE(longPress->ActiveSelf());
    engine::Entity* sniper = world.Find("GameWindow/Sniper");
    input->ShowSniperModeBtn(false);
    EXPECT_FALSE(sniper->ActiveSelf());
    input->ShowSniperModeBtn(true);
    EXPECT_TRUE(sniper->ActiveSelf());
}

// Press and drag feed the same fingerID and mouseDelta as the ordinary shoot button, yet the
// character does not start shooting.
TEST_F(InputController, TheLongPressShootButtonOnlyAims) {
    MouseDown(CentreOf("ShootLong"));
    EXPECT_EQ(input->fingerID, 1);
    EXPECT_FALSE(player->isNowShooting);
    MouseTo(CentreOf("ShootLong") + Vec2{10, 0});
    EXPECT_EQ(input->mouseDelta, (Vec2{10, 0}));
    MouseUp(CentreOf("ShootLong") + Vec2{10, 0});
    EXPECT_EQ(input->fingerID, 1) << "its release lets go of nothing";
}

// ---- buttons that go elsewhere ----------------------------------------------------------

struct Switcher : engine::Object, game::ICarOrPlayerSwitcher {
    // Calls are recorded by name in order of arrival, so one comparison shows that each button
    // reaches its own method, once, and no other.
    std::vector<std::string> calls;
    void EnterCar() override { calls.push_back("EnterCar"); }
    void GetOutFromCar() override { calls.push_back("GetOutFromCar"); }
    void TottleCameras() override { calls.push_back("TottleCameras"); }
    void SwitchCameraToSniperMode() override { calls.push_back("SwitchCameraToSniperMode"); }
};

TEST_F(InputController, CameraSniperAndVehicleButtonsGoToTheSwitcher) {
    Switcher switcher;
    game::ICarOrPlayerSwitcher::current = engine::Ref<game::ICarOrPlayerSwitcher>(&switcher);
    for (const char* button : {"Sniper", "Camera", "GetIn", "GetOut"}) {
        MouseDown(CentreOf(button));
        MouseUp(CentreOf(button));
    }
    EXPECT_EQ(switcher.calls, (std::vector<std::string>{"SwitchCameraToSniperMode", "TottleCameras",
                                                        "EnterCar", "GetOutFromCar"}));
    // Clearing the static serves two ends: the next press runs the path without a switcher, and no
    // later test can reach this local object. The count staying at 4 shows that the press had no
    // effect.
    game::ICarOrPlayerSwitcher::current = nullptr;
    MouseDown(CentreOf("Camera"));
    MouseUp(CentreOf("Camera"));
    EXPECT_EQ(switcher.calls.size(), 4u) << "without a switcher nothing happens";
}

TEST_F(InputController, TheGrenadeButtonTurnsTowardsTheAim) {
    match->cameraMode = game::CameraMode::TPS;
    // The aim lies straight behind, so the character has to make a half turn. At 10 degrees a
    // frame that is 18 frames, which the 20 steps below cover.
    player->TargetAndLookPoint = {0, 0, -100};
    MouseDown(CentreOf("Grenade"));
    MouseUp(CentreOf("Grenade"));
    Step(20);
    EXPECT_NEAR(player->GetTransform().EulerAngles().y, 180, 1.0f);
}

// ---- letting go -------------------------------------------------------------------------

TEST_F(InputController, StopAllLetsGoOfEveryControl) {
    UseTouchScreen(true);
    Finger(0, TouchPhase::Began, {200, 200});  // stick
    Finger(2, TouchPhase::Began, CentreOf("Jump"));
    Step();
    // The shoot finger goes down a frame after the others, which makes it the last press and so
    // the tracked finger, id 1.
    Finger(1, TouchPhase::Began, CentreOf("Shoot"));
    Step();
    Finger(0, TouchPhase::Moved, {400, 200});
    // Thirty frames are 0.5 s, past the 0.3 s jump hold, so the jetpack is running beside the
    // stick and the gun. The assertions that follow make sure all three are really held before
    // they are let go.
    Step(30);
    ASSERT_TRUE(player->isJetFlying);
    ASSERT_TRUE(player->isNowShooting);
    ASSERT_TRUE(joystick->isActive);
    ASSERT_EQ(input->fingerId, 1);

    // The results are checked without a frame in between: everything is released inside the call
    // itself, not on the next update.
    input->StopAll();
    EXPECT_FALSE(player->myJetPack->isRunning);
    EXPECT_FALSE(player->isJetFlying);
    EXPECT_FALSE(player->isNowShooting);
    EXPECT_EQ(input->fingerId, -1);
    EXPECT_FALSE(joystick->isActive);
    EXPECT_EQ(input->joystickDelta, Vec2{});
    // All three fingers are still down, so this frame shows that a touch that merely goes on does
    // not take its control up again. The character's direction is read after the frame.
    Step();
    EXPECT_EQ(player->moveNormalDir, Vec2{});
    EXPECT_EQ(input->mouseDelta, Vec2{});
}

TEST_F(InputController, StopAllBeforeTheJetpackHoldEndsKeepsItOff) {
    MouseDown(CentreOf("Jump"));
    Step(5);
    // The press is 5 frames old, about 0.083 s, so the jetpack has not started and there is just a
    // pending hold to cancel. The button stays down for 40 more frames, far beyond 0.3 s, and the
    // hold must not complete.
    input->StopAll();
    Step(40);
    EXPECT_FALSE(player->isJetFlying);
}

TEST_F(InputController, WithoutALocalCharacterTheControlsChangeNothing) {
    // The character stays in the scene and is merely no longer the local player. That lets the
    // test check that none of the controls reach it, and that the handlers cope with a null
    // player.
    match->OurPlayer = nullptr;
    engine::Vec3 start = player->GetTransform().Position();
    In().QueueKey(engine::KeyCode::Space, true);
    In().QueueKey(engine::KeyCode::D, true);
    Step(5);
    MouseDown(CentreOf("Jump"));
    // Thirty frames outlast the jetpack's hold, so the delayed part of the jump button also runs
    // without a player.
    Step(30);
    MouseUp(CentreOf("Jump"));
    MouseDown(CentreOf("Shoot"));
    MouseUp(CentreOf("Shoot"));
    MouseDown(CentreOf("Grenade"));
    MouseUp(CentreOf("Grenade"));
    input->StopAll();
    EXPECT_EQ(player->moveNormalDir, Vec2{});
    EXPECT_FALSE(player->isJetFlying);
    EXPECT_FALSE(player->isNowShooting);
    // Space and D are held throughout, so an unchanged position rules out both a walk to the side
    // and a jump still under way.
    EXPECT_NEAR((player->GetTransform().Position() - start).Magnitude(), 0, 1e-3f);
}

}  // namespace
