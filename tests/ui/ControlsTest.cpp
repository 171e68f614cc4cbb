// The walking controls of the window's own template drive the local character through the input
// controller: the stick walks it, jump jumps, the shoot button fires while held and aims while
// dragged, and the vehicle and camera buttons reach the switcher.
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "character/ICarOrPlayerSwitcher.h"
#include "character/JetPack.h"
#include "character/JoystickController.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

namespace uitest {
namespace {

using engine::Vec2;

const std::string kControls = "MainUI/PlayerControlsPanel/";

// A drag of 250 pixels is enough to push the stick all the way, so the test can expect a
// deflection above 0.99 and not a value in between.
TEST_F(WindowTest, DraggingTheStickWalksTheCharacterForward) {
    engine::Vec2 start = CentreOf(kControls + "JoystickArea");
    float z0 = player->GetTransform().Position().z;
    MouseDown(start);
    EXPECT_TRUE(Shown(kControls + "JoystickArea/Base"));
    MouseTo({start.x, start.y + 250});
    // Thirty frames at 60 a second are half a second, so the 2 units asked for below mean an
    // average speed above 4 units a second.
    Step(30);
    EXPECT_GT(input->joystickDelta.y, 0.99f);
    EXPECT_GT(player->GetTransform().Position().z - z0, 2.0f);
    MouseUp({start.x, start.y + 250});
    EXPECT_FALSE(Shown(kControls + "JoystickArea/Base"));
    // The place is read again after the release, since the character may still have moved in the
    // frames up to it. From here ten more frames may shift it by 0.01 at most, which shows that
    // letting go stops the walk.
    float z1 = player->GetTransform().Position().z;
    Step(10);
    EXPECT_NEAR(player->GetTransform().Position().z, z1, 0.01f);
}

TEST_F(WindowTest, TheKeyboardWalksTheCharacterWhileTheStickIsFree) {
    float z0 = player->GetTransform().Position().z;
    Key(engine::KeyCode::W, true);
    Step(30);
    Key(engine::KeyCode::W, false);
    EXPECT_GT(player->GetTransform().Position().z - z0, 2.0f);
}

TEST_F(WindowTest, TheJumpButtonJumpsAndHoldingItFliesTheJetpack) {
    // A negative result stops the test here: a jump is only meaningful from the ground.
    ASSERT_GE(StepUntilGrounded(player), 0);
    Vec2 jump = CentreOf(kControls + "Jump");
    MouseDown(jump);
    Step(3);
    EXPECT_FALSE(player->IsGrounded());
    EXPECT_GT(player->vertVelocity, 0);
    Step(30);  // past the hold time
    EXPECT_TRUE(player->isJetFlying);
    MouseUp(jump);
    Step();
    EXPECT_FALSE(player->isJetFlying);
}

TEST_F(WindowTest, SpaceJumps) {
    ASSERT_GE(StepUntilGrounded(player), 0);
    Key(engine::KeyCode::Space, true);
    Step(3);
    EXPECT_GT(player->vertVelocity, 0);
    Key(engine::KeyCode::Space, false);
}

TEST_F(WindowTest, TheShootButtonFiresWhileHeldAndAimsWhenDragged) {
    Vec2 shoot = CentreOf(kControls + "Shoot");
    MouseDown(shoot);
    EXPECT_TRUE(player->isNowShooting);
    // The controller notes which pointer holds the button: 1 for the mouse here, and -1 once it is
    // let go.
    EXPECT_EQ(input->fingerID, 1);
    // One move and one frame, then the delta is read: it is the distance moved in that frame, here
    // 40 left and 10 along y, not the distance from the middle of the screen.
    In().QueueMouseMove({shoot.x - 40, shoot.y + 10});
    Step();
    EXPECT_FLOAT_EQ(input->mouseDelta.x, -40);
    EXPECT_FLOAT_EQ(input->mouseDelta.y, 10);
    MouseUp({shoot.x - 40, shoot.y + 10});
    EXPECT_FALSE(player->isNowShooting);
    EXPECT_EQ(input->fingerID, -1);
}

TEST_F(WindowTest, TheLongPressShootButtonReplacesTheOrdinaryOneOnlyWhenShown) {
    EXPECT_TRUE(Shown(kControls + "Shoot"));
    EXPECT_FALSE(Shown(kControls + "ShootLong"));
    // A weapon that charges shows the long-press button; it fills while held and only aims.
    Control(kControls + "Shoot")->SetActive(false);
    Control(kControls + "ShootLong")->SetActive(true);
    Step();
    Vec2 at = CentreOf(kControls + "ShootLong");
    MouseDown(at);
    // The full 1.8 s are 108 frames, so 53 frames fill 53/108, about 0.49. The tolerance of 0.03
    // takes 51 to 57 frames, which leaves room for a frame or two around the press.
    Step(53);  // 0.9 s of the 1.8 s period
    auto* fill = Control(kControls + "ShootLong/Fill")->GetComponent<engine::Image>();
    EXPECT_NEAR(fill->fillAmount, 0.5f, 0.03f);
    EXPECT_FALSE(player->isNowShooting);
    EXPECT_EQ(input->fingerID, 1);
    MouseUp(at);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0);
    // Going back is done through the controller, which has to undo both halves of the swap made by
    // hand above: show the ordinary button and hide the long-press one.
    input->SetShootBtnMode(game::ShootBtnMode::ShootOnDown);
    EXPECT_TRUE(Shown(kControls + "Shoot"));
    EXPECT_FALSE(Shown(kControls + "ShootLong"));
}

TEST_F(WindowTest, TheSniperButtonShowsOnlyWhenTheWeaponAllowsIt) {
    EXPECT_FALSE(Shown(kControls + "Sniper"));
    input->ShowSniperModeBtn(true);
    EXPECT_TRUE(Shown(kControls + "Sniper"));
    input->ShowSniperModeBtn(false);
    EXPECT_FALSE(Shown(kControls + "Sniper"));
}

TEST_F(WindowTest, VehicleAndCameraButtonsReachTheSwitcher) {
    FakeSwitcher switcher;
    game::ICarOrPlayerSwitcher::current = engine::Ref<game::ICarOrPlayerSwitcher>(&switcher);
    Step();
    Click(kControls + "CameraMode");
    EXPECT_EQ(switcher.toggled, 1);
    // Hidden, the get-in button takes no press; shown, it gets in.
    EXPECT_FALSE(Shown(kControls + "GetIn"));
    window->ShowGetInCarBtn();
    Step();
    Click(kControls + "GetIn");
    EXPECT_EQ(switcher.entered, 1);
    window->HideGetInCarBtn();
    EXPECT_FALSE(Shown(kControls + "GetIn"));
    input->ShowSniperModeBtn(true);
    Step();
    Click(kControls + "Sniper");
    EXPECT_EQ(switcher.zoomed, 1);
    // The switcher lives on this test's stack while `current` is static, so it is cleared before
    // the test returns. The checks above are EXPECTs, which do not return early, so this line is
    // reached even when one of them fails.
    game::ICarOrPlayerSwitcher::current = nullptr;
}

TEST_F(WindowTest, OnATouchScreenTheStickAndTheLookAreaTakeAFingerEach) {
    UseTouchScreen(true);
    Vec2 stick = CentreOf(kControls + "JoystickArea");
    Vec2 look{800, 500};
    In().QueueTouch(1, engine::TouchPhase::Began, stick);
    In().QueueTouch(2, engine::TouchPhase::Began, look);
    Step();
    // `fingerId` belongs to the look area and is a different field from the shoot button's
    // `fingerID`. Finger 1 went down in the same frame, on the stick, and must not be taken for
    // the looking one.
    EXPECT_EQ(input->fingerId, 2);
    // Both fingers move in one frame, so a mix-up would show: the look delta must be finger 2's
    // (30, -20), with nothing of finger 1's 200 pixels in it.
    In().QueueTouch(1, engine::TouchPhase::Moved, {stick.x + 200, stick.y});
    In().QueueTouch(2, engine::TouchPhase::Moved, {look.x + 30, look.y - 20});
    Step();
    EXPECT_FLOAT_EQ(input->mouseDelta.x, 30);
    EXPECT_FLOAT_EQ(input->mouseDelta.y, -20);
    EXPECT_GT(input->joystickDelta.x, 0.99f);
    In().QueueTouch(1, engine::TouchPhase::Ended, {stick.x + 200, stick.y});
    In().QueueTouch(2, engine::TouchPhase::Ended, {look.x + 30, look.y - 20});
    Step();
    EXPECT_EQ(input->fingerId, -1);
    EXPECT_FLOAT_EQ(input->joystickDelta.x, 0);
}

TEST_F(WindowTest, TheConnectionPanelKeepsTheControlsFromTakingPresses) {
    Control("NetworkConnectionPanel")->SetActive(true);
    Step();
    // The press lands on the middle of the shoot button, as in the firing test, so the open panel
    // is the one thing that keeps it from firing.
    MouseDown(CentreOf(kControls + "Shoot"));
    EXPECT_FALSE(player->isNowShooting);
    MouseUp(CentreOf(kControls + "Shoot"));
}

}  // namespace
}  // namespace uitest
