#pragma once
// The on-foot controls of a map scene on a 1280 x 720 screen (canvas scale 1, so canvas units
// are pixels), built from a scene whose controls call the input controller by handler name:
// the look area behind everything, the joystick's sensitive area in the lower left (its base
// 200 pixels wide), the shoot, long-press shoot, jump, grenade, sniper, camera and vehicle
// buttons. A character stands on the ground as the local player, facing +z and aiming ahead.
#include "CharacterFixture.h"
#include "character/GameInputController.h"
#include "character/JoystickController.h"
#include "character/LongTapButton.h"
#include "engine/input/InputSystem.h"

namespace chartest {

class HudTest : public CharacterTest {
protected:
    void SetUp() override;

    engine::InputSystem& In() { return *world.System<engine::InputSystem>(); }
    // The touch path (a phone) or the mouse path (a desktop).
    void UseTouchScreen(bool touch);

    // The centre of a control of the scene, by path under the game window.
    engine::Vec2 CentreOf(const std::string& path);
    void Finger(int id, engine::TouchPhase phase, engine::Vec2 p) { In().QueueTouch(id, phase, p); }
    void MouseDown(engine::Vec2 p);
    void MouseTo(engine::Vec2 p);
    void MouseUp(engine::Vec2 p);

    game::GameInputController* input = nullptr;
    game::JoystickController* joystick = nullptr;
    game::LongTapButton* longShoot = nullptr;
    game::CharacterMotor* player = nullptr;
    game::GameController* match = nullptr;
};

}  // namespace chartest
