// A script's clicks, taps, finger phases and typing reach the window through the touch path a
// finger takes, and a click on a control that does not show is refused, naming what does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "engine/core/Entity.h"
#include "engine/platform/Screen.h"
#include "sim/ScenarioScript.h"
#include "sim/ScriptedPlayer.h"
#include "sim/UiControls.h"

namespace uitest {
namespace {

using Kind = game::ScriptEvent::Kind;

class ScriptedClicks : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        scripted = world.CreateEntity("ScriptedPlayer")->AddComponent<game::ScriptedPlayer>();
    }
    bool Play(Kind kind, const std::string& text = "", engine::Vec2 at = {}) {
        game::ScriptEvent event;
        event.kind = kind;
        event.text = text;
        event.value = at;
        refused.clear();
        return scripted->Deliver(event, refused);
    }
    game::ScriptedPlayer* scripted = nullptr;
    std::string refused;
};

TEST_F(ScriptedClicks, AClickByShownTextPressesTheControlLikeAFinger) {
    window->OnPause();
    Step();
    ASSERT_TRUE(Play(Kind::Click, "Continue")) << refused;
    Step(2);  // pressed in one frame, lifted in the next
    EXPECT_FALSE(Shown("PausePanel"));
}

TEST_F(ScriptedClicks, AClickByObjectNamePressesTheControlThatShowsAnotherText) {
    ASSERT_GE(StepUntilGrounded(player), 0);
    ASSERT_TRUE(Play(Kind::Click, "Jump")) << refused;  // it reads "JUMP"
    Step(3);
    EXPECT_FALSE(player->IsGrounded());
    EXPECT_GT(player->vertVelocity, 0);
}

TEST_F(ScriptedClicks, AClickOnAControlThatDoesNotShowIsRefusedNamingWhatShows) {
    EXPECT_FALSE(Play(Kind::Click, "Continue"));
    EXPECT_NE(refused.find("\"Continue\""), std::string::npos) << refused;
    EXPECT_NE(refused.find("Shoot (FIRE)"), std::string::npos) << refused;
    EXPECT_NE(refused.find("Jump (JUMP)"), std::string::npos) << refused;
}

TEST_F(ScriptedClicks, AControlUnderThePausePanelCannotBeClicked) {
    window->OnPause();
    Step();
    EXPECT_FALSE(Play(Kind::Click, "JUMP"));  // the dimmed screen lies over it
    std::vector<game::UiControlInfo> controls = game::PressableControls(world);
    ASSERT_NE(game::FindPressable(controls, "Continue"), nullptr);
    EXPECT_EQ(game::FindPressable(controls, "Shoot"), nullptr);
}

TEST_F(ScriptedClicks, ATapCountsFromTheTopLeftOfTheScreen) {
    ASSERT_GE(StepUntilGrounded(player), 0);
    engine::Vec2 jump = CentreOf("MainUI/PlayerControlsPanel/Jump");  // from the bottom left
    ASSERT_LT(jump.y, 200);
    // Read from the top, the interface's own point lies high up, where nothing jumps.
    ASSERT_TRUE(Play(Kind::Tap, "", jump));
    Step(3);
    EXPECT_TRUE(player->IsGrounded());
    float height = static_cast<float>(engine::Screen::Height());
    ASSERT_TRUE(Play(Kind::Tap, "", {jump.x, height - jump.y}));
    Step(3);
    EXPECT_FALSE(player->IsGrounded());
}

TEST_F(ScriptedClicks, AFingerHeldOnTheStickWalksTheCharacter) {
    engine::Vec2 stick = CentreOf("MainUI/PlayerControlsPanel/JoystickArea");
    float height = static_cast<float>(engine::Screen::Height());
    game::ScriptEvent down;
    down.kind = Kind::Touch;
    down.finger = 2;
    down.phase = engine::TouchPhase::Began;
    down.value = {stick.x, height - stick.y};
    ASSERT_TRUE(scripted->Deliver(down, refused));
    Step();
    game::ScriptEvent move = down;
    move.phase = engine::TouchPhase::Moved;
    move.value.y -= 200;  // up the screen
    ASSERT_TRUE(scripted->Deliver(move, refused));
    float z0 = player->GetTransform().Position().z;
    Step(30);
    EXPECT_GT(player->GetTransform().Position().z - z0, 2.0f);
    game::ScriptEvent up = move;
    up.phase = engine::TouchPhase::Ended;
    ASSERT_TRUE(scripted->Deliver(up, refused));
    Step(2);
    float z1 = player->GetTransform().Position().z;
    Step(10);
    EXPECT_NEAR(player->GetTransform().Position().z, z1, 0.05f);
}

TEST_F(ScriptedClicks, TypedTextGoesToTheInput) {
    ASSERT_TRUE(Play(Kind::Type, "gg all"));
    Step();
    EXPECT_EQ(In().InputString(), "gg all");
}

TEST_F(ScriptedClicks, TheUiProbeListsTheShownPanelsAndTheirTexts) {
    window->SetAmmoCount(7, 12, 48);
    Step();
    game::UiSnapshot ui = game::TakeUiSnapshot(world);
    auto has = [](const std::vector<std::string>& list, const std::string& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    };
    EXPECT_TRUE(has(ui.visible, "MainUI/PlayerControlsPanel"));
    EXPECT_FALSE(has(ui.visible, "PausePanel"));
    // On foot the car panel is there with all of its groups hidden: nothing of it shows.
    EXPECT_FALSE(has(ui.visible, "MainUI/CarControlsPanel"));
    EXPECT_TRUE(has(ui.texts, "7"));
    EXPECT_TRUE(has(ui.texts, "48"));
    EXPECT_TRUE(has(ui.texts, "FIRE"));
    window->OnPause();
    Step();
    ui = game::TakeUiSnapshot(world);
    EXPECT_TRUE(has(ui.visible, "PausePanel"));
    EXPECT_TRUE(has(ui.texts, "Paused"));
}

}  // namespace
}  // namespace uitest
