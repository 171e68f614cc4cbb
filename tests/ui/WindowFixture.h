#pragma once
// The game window as a map scene carries it, made from content/templates/GameWindow.json on a
// 1280 x 720 screen (canvas scale 1), over a ground with a local character facing +z and a
// match controller. The connection panel is already down, as the match takes it down once the
// local character exists. The mouse path (a desktop) unless a test asks for the touch screen.
#include <string>

#include "character/CharacterFixture.h"
#include "character/ICarOrPlayerSwitcher.h"
#include "character/GameInputController.h"
#include "core/GameEnums.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Vec.h"
#include "ui/GameWindow.h"

namespace engine {
class Entity;
}

namespace uitest {

// Counts what the window's buttons ask of the vehicle and camera switcher.
struct FakeSwitcher : engine::Object, game::ICarOrPlayerSwitcher {
    int entered = 0, left = 0, toggled = 0, zoomed = 0;
    void EnterCar() override { ++entered; }
    void GetOutFromCar() override { ++left; }
    void TottleCameras() override { ++toggled; }
    void SwitchCameraToSniperMode() override { ++zoomed; }
};

class WindowTest : public chartest::CharacterTest {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::InputSystem& In() { return *world.System<engine::InputSystem>(); }
    void UseTouchScreen(bool touch);

    // A control of the window by its path under the window's root; fails the test when absent.
    engine::Entity* Control(const std::string& path);
    bool Shown(const std::string& path);
    engine::Vec2 CentreOf(const std::string& path);
    void MouseDown(engine::Vec2 p);
    void MouseTo(engine::Vec2 p);
    void MouseUp(engine::Vec2 p);
    // Presses and releases the mouse on the middle of a control.
    void Click(const std::string& path);
    void Key(engine::KeyCode key, bool down);

    game::CharacterMotor* player = nullptr;
    game::GameController* match = nullptr;
    game::GameWindow* window = nullptr;
    game::GameInputController* input = nullptr;
};

// The window of a match in `mode` (set it before SetUp runs, or reopen the window after).
class ModeWindowTest : public WindowTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A new window in place of the fixture's, made in the current mode.
    void ReopenWindow();
    game::GameMode mode = game::GameMode::PvP;
};

}  // namespace uitest
