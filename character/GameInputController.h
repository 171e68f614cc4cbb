#pragma once
// Turns the on-foot controls of the game window into commands for the local player's character:
// the stick moves it, a finger dragged over the free screen (or the mouse while the shoot button
// is held) looks around, and the buttons shoot, jump, fly the jetpack, throw a grenade, zoom,
// toggle the camera and get into or out of a vehicle. Escape opens the pause window; Space jumps.
// GameController::isMobile chooses the touch path for everything; on the mouse
// path a real finger on a touch screen still looks around.
#include "character/IJoystickListener.h"
#include "character/ShootBtnMode.h"
#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"
#include "match/IGameInputController.h"

namespace engine {
class Entity;
}

namespace game {

class CharacterMotor;
class JoystickController;
class LongTapButton;

class GameInputController : public engine::Component,
                            public IJoystickListener,
                            public IGameInputController {
    TR_COMPONENT(GameInputController, engine::Component)
public:
    // Holding jump this long on the ground starts the jetpack.
    static constexpr float kJetPackHoldTime = 0.3f;
    // Already this long in the air, a jump press starts the jetpack at once.
    static constexpr float kAirborneTime = 0.12f;

    static inline engine::Instance<GameInputController> instance;

    engine::Ref<JoystickController> myJoystick;
    engine::Vec2 mouseDelta;  // look movement of the last frame, pixels
    engine::Vec2 joystickDelta;
    ShootBtnMode shootBtnMode = ShootBtnMode::ShootOnDown;
    engine::Ref<LongTapButton> shootLongTapBtn;
    engine::Ref<engine::Entity> shootNormalBtn;
    engine::Ref<engine::Entity> sniperModeBtn;
    int fingerId = -1;  // touch path: the finger that looks around
    engine::Vec3 prevTouchPos;
    engine::Vec3 curTouchPos;
    int fingerID = -1;  // mouse path: 1 while the mouse looks around
    float jumpBtnDownTime = 0;

    static void Reflect(engine::TypeBuilder<GameInputController>& t);

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

    // Handlers of the game window's controls.
    void OnPointerDown();
    void OnPointerUp();
    void ShootBtnDown();
    void ShootBtnUp();
    void OnJumpBtn();
    void OnJumpBtnUp();
    void GrenadeThrowBtnClick();
    void EnterSniperModeBtnClick();
    void OnToggleCamerasBtnTap();
    void EnterCarBtnClick();
    void LeaveCarBtnClick();

    void SetShootBtnMode(ShootBtnMode mode);
    void ShowSniperModeBtn(bool show);
    // Lets go of every control: jetpack, shoot button, look finger and stick.
    void StopAll() override;
    void SetDelta(engine::Vec2 delta) override { joystickDelta = delta; }

private:
    engine::Routine JumpBtnCRT();
    void ReadKeyboard();
    void TrackLook();
    bool IsMobile() const;
    // A real finger touched the screen this frame (not the mouse standing in for one).
    static bool FingerWentDown();
    // The finger that went down this frame starts looking (the last of several wins).
    void BeginTouchTracking();
    void EndTouchTracking();
    void BeginLookTracking();
    void EndLookTracking();
    static void SetShown(engine::Entity* control, bool shown);
};

}  // namespace game
