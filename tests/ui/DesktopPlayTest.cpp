// Mouse and keyboard play in a window: the pointer is held while the player is in play and let
// go for the pause, a lost focus or death; the held mouse turns the view, its buttons fire and
// zoom, and keys reach the character and the switcher. A real finger looks around on a desktop
// too, and a window losing the focus does not pause the game.
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "character/ICarOrPlayerSwitcher.h"
#include "engine/core/Entity.h"
#include "ui/DesktopControls.h"

namespace uitest {
namespace {

using engine::KeyCode;
using engine::Vec2;

class DesktopPlay : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        game::ICarOrPlayerSwitcher::current = engine::Ref<game::ICarOrPlayerSwitcher>(&switcher);
        Step();
    }
    void TearDown() override {
        game::ICarOrPlayerSwitcher::current = nullptr;
        WindowTest::TearDown();
    }
    // What the window does once it holds the pointer as asked.
    void WindowHoldsThePointer() { In().relativeMouseActive = In().relativeMouseWanted; }
    void Button(int button, bool down) {
        In().QueueMouseButton(button, down);
        Step();
    }
    FakeSwitcher switcher;
};

TEST_F(DesktopPlay, ThePointerIsHeldInPlayAndLetGoForThePauseAFocusLossAndDeath) {
    EXPECT_TRUE(In().relativeMouseWanted);
    Key(KeyCode::Escape, true);
    Key(KeyCode::Escape, false);
    Step();
    EXPECT_FALSE(In().relativeMouseWanted);
    Click("PausePanel/Box/Continue");
    Step();
    EXPECT_TRUE(In().relativeMouseWanted);
    In().QueueWindowFocus(false);
    Step(2);
    EXPECT_FALSE(In().relativeMouseWanted);
    In().QueueWindowFocus(true);
    Step(2);
    EXPECT_TRUE(In().relativeMouseWanted);
    player->playerInfo.hitPoints = 0;
    Step();
    EXPECT_FALSE(In().relativeMouseWanted);
}

TEST_F(DesktopPlay, LosingTheFocusIsNoApplicationPause) {
    In().QueueWindowFocus(false);
    Step();
    EXPECT_FALSE(world.Application().paused);
    In().QueueFocus(false);  // minimised
    Step();
    EXPECT_TRUE(world.Application().paused);
}

TEST_F(DesktopPlay, TheHeldMouseTurnsTheView) {
    WindowHoldsThePointer();
    In().QueueMouseMotion({30, -4});
    Step();
    EXPECT_FLOAT_EQ(input->mouseDelta.x, 30);
    EXPECT_FLOAT_EQ(input->mouseDelta.y, -4);
    Step();
    EXPECT_FLOAT_EQ(input->mouseDelta.x, 0);
}

TEST_F(DesktopPlay, AFreePointerDoesNotTurnTheView) {
    In().QueueMouseMotion({30, -4});
    Step();
    EXPECT_FLOAT_EQ(input->mouseDelta.x, 0);
}

TEST_F(DesktopPlay, TheLeftButtonFiresWhileHeldAndTheRightZoomsWhereTheGunAllows) {
    WindowHoldsThePointer();
    Button(0, true);
    EXPECT_TRUE(player->isNowShooting);
    Button(0, false);
    EXPECT_FALSE(player->isNowShooting);
    Button(1, true);
    Button(1, false);
    EXPECT_EQ(switcher.zoomed, 0);  // the gun has no scope
    input->ShowSniperModeBtn(true);
    Button(1, true);
    Button(1, false);
    EXPECT_EQ(switcher.zoomed, 1);
}

TEST_F(DesktopPlay, PausingWithTheTriggerDownLetsGoOfIt) {
    WindowHoldsThePointer();
    Button(0, true);
    ASSERT_TRUE(player->isNowShooting);
    window->OnPause();
    Step();
    EXPECT_FALSE(player->isNowShooting);
}

TEST_F(DesktopPlay, KeysSwitchTheCameraAndGetInAndOut) {
    Key(KeyCode::C, true);
    Key(KeyCode::C, false);
    EXPECT_EQ(switcher.toggled, 1);
    Key(KeyCode::F, true);
    Key(KeyCode::F, false);
    EXPECT_EQ(switcher.entered, 0);  // nothing to get into
    window->ShowGetInCarBtn(true);
    Key(KeyCode::F, true);
    Key(KeyCode::F, false);
    EXPECT_EQ(switcher.entered, 1);
    player->isInCar = true;
    Key(KeyCode::F, true);
    Key(KeyCode::F, false);
    EXPECT_EQ(switcher.left, 1);
}

TEST_F(DesktopPlay, ShiftFliesTheJetpackWhileHeld) {
    ASSERT_GE(StepUntilGrounded(player), 0);
    float y0 = player->GetTransform().Position().y;
    Key(KeyCode::LeftShift, true);
    Step(30);
    EXPECT_GT(player->GetTransform().Position().y - y0, 0.5f);
    Key(KeyCode::LeftShift, false);
    Step(120);
    EXPECT_TRUE(player->IsGrounded());
}

TEST_F(WindowTest, OnADesktopARealFingerDraggedOverTheViewTurnsIt) {
    // The device claims no touch screen and the mouse path is on; a finger still looks.
    Vec2 at{900, 500};
    In().QueueTouch(4, engine::TouchPhase::Began, at);
    Step();
    In().QueueTouch(4, engine::TouchPhase::Moved, {at.x + 40, at.y});
    Step();
    EXPECT_FLOAT_EQ(input->mouseDelta.x, 40);
    In().QueueTouch(4, engine::TouchPhase::Ended, {at.x + 40, at.y});
    Step(2);
    EXPECT_FLOAT_EQ(input->mouseDelta.x, 0);
}

}  // namespace
}  // namespace uitest
