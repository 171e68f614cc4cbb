/*
 * Turns control events and per-frame input into calls on the local character. Look tracking has
 * two owners, fingerId for a touch and fingerID for the mouse. They share curTouchPos and
 * prevTouchPos, and each frame TrackLook turns that pair into mouseDelta. The stick's last
 * reported value waits in joystickDelta until Update hands it to the character. A jump press also
 * starts a timed routine that may turn into jetpack flight, and both the release and StopAll have
 * to cancel it.
 */
#include "character/GameInputController.h"

#include "character/CharacterMotor.h"
#include "character/ICarOrPlayerSwitcher.h"
#include "character/IPauseMenu.h"
#include "character/JetPack.h"
#include "character/JoystickController.h"
#include "character/LongTapButton.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "match/GameController.h"

namespace game {

TR_REGISTER_COMPONENT(GameInputController)

namespace {
engine::Vec3 MousePosition() {
    return engine::Input::MousePosition();
}

// Gives a touch the same Vec3 form as the mouse position, so both look paths can share curTouchPos
// and prevTouchPos.
engine::Vec3 ScreenPoint(engine::Vec2 p) {
    return {p.x, p.y, 0};
}

ICarOrPlayerSwitcher* Switcher() {
    return ICarOrPlayerSwitcher::current->Get();
}
}  // namespace

void GameInputController::Reflect(engine::TypeBuilder<GameInputController>& t) {
    t.Field("myJoystick", &GameInputController::myJoystick)
        .Field("shootBtnMode", &GameInputController::shootBtnMode)
        .Field("shootLongTapBtn", &GameInputController::shootLongTapBtn)
        .Field("shootNormalBtn", &GameInputController::shootNormalBtn)
        .Field("sniperModeBtn", &GameInputController::sniperModeBtn)
        .Method("OnPointerDown", &GameInputController::OnPointerDown)
        .Method("OnPointerUp", &GameInputController::OnPointerUp)
        .Method("ShootBtnDown", &GameInputController::ShootBtnDown)
        .Method("ShootBtnUp", &GameInputController::ShootBtnUp)
        .Method("OnJumpBtn", &GameInputController::OnJumpBtn)
        .Method("OnJumpBtnUp", &GameInputController::OnJumpBtnUp)
        .Method("GrenadeThrowBtnClick", &GameInputController::GrenadeThrowBtnClick)
        .Method("EnterSniperModeBtnClick", &GameInputController::EnterSniperModeBtnClick)
        .Method("OnToggleCamerasBtnTap", &GameInputController::OnToggleCamerasBtnTap)
        .Method("EnterCarBtnClick", &GameInputController::EnterCarBtnClick)
        .Method("LeaveCarBtnClick", &GameInputController::LeaveCarBtnClick)
        .Method("ShowSniperModeBtn", &GameInputController::ShowSniperModeBtn)
        .Method("StopAll", &GameInputController::StopAll)
        // After the stick, before the character moves.
        .ExecutionOrder(-200);
}

void GameInputController::OnCreate() {
    instance = this;
    IGameInputController::current = engine::Ref<IGameInputController>(this);
    if (JoystickController* joystick = myJoystick.Get()) joystick->myInputListener = this;
    if (LongTapButton* longTap = shootLongTapBtn.Get()) {
        // The long-press shoot button only aims; its release lets go of nothing.
        longTap->TouchDown = [this] { BeginLookTracking(); };
        longTap->TouchUp = [](float) {};
    }
}

// Each registration is cleared only while it still points here, so a controller that registered
// later keeps its own.
void GameInputController::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
    if (IGameInputController::current->Get() == this) IGameInputController::current = nullptr;
}

bool GameInputController::IsMobile() const {
    return *GameController::isMobile;
}

// ---- every frame -----------------------------------------------------------------------------

void GameInputController::Update() {
    ReadKeyboard();
    TrackLook();
    // joystickDelta keeps the last value passed to SetDelta, so the character goes on moving until
    // the stick reports zero.
    if (CharacterMotor* character = CharacterMotor::Local())
        character->moveNormalDir = joystickDelta;
}

void GameInputController::ReadKeyboard() {
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) {
        if (IPauseMenu* pause = IPauseMenu::current->Get())
            pause->OnPause();
        else
            engine::Log::Info("GameInputController: no pause window to open");
    }
    // Space only jumps: the routine that starts the jetpack is launched from OnJumpBtn alone, so
    // holding the key does not fly.
    if (engine::Input::GetKeyDown(engine::KeyCode::Space))
        if (CharacterMotor* character = CharacterMotor::Local()) character->Jump();
}

// A tracked finger takes precedence over the mouse. Every branch ends with a consistent position
// pair, so the subtraction at the end gives this frame's movement or zero. A finger going from
// (400, 300) to (412, 296) gives mouseDelta (12, -4).
void GameInputController::TrackLook() {
    if (fingerId != -1) {
        const engine::Touch* touch = nullptr;
        if (fingerId != -1)
            if (engine::InputSystem* input = engine::Input::Get())
                touch = input->FindTouch(fingerId);
        if (touch) {
            prevTouchPos = curTouchPos;
            curTouchPos = ScreenPoint(touch->position);
        } else {
            // A finger gone without its release reaching us (its control was hidden under it)
            // must not keep turning the view, nor be mistaken for a later finger of its number.
            fingerId = -1;
            // Equal positions make the delta zero in the frame the finger is lost.
            prevTouchPos = curTouchPos;
        }
    } else if (fingerID == 1) {
        prevTouchPos = curTouchPos;
        curTouchPos = MousePosition();
    } else {
        prevTouchPos = curTouchPos;  // nothing looks: the view holds still
    }
    mouseDelta = {curTouchPos.x - prevTouchPos.x, curTouchPos.y - prevTouchPos.y};
}

// ---- looking around --------------------------------------------------------------------------

void GameInputController::BeginTouchTracking() {
    // Only a touch in its Began phase is taken, so a finger already resting elsewhere, such as on
    // the stick, cannot become the look finger. If none began, the previous finger stays tracked.
    for (const engine::Touch& touch : engine::Input::Touches()) {
        if (touch.phase != engine::TouchPhase::Began) continue;
        fingerId = touch.fingerId;
        // Both positions start at the press point. Otherwise the first delta would span the
        // distance from the last look's end and jerk the view.
        curTouchPos = prevTouchPos = ScreenPoint(touch.position);
    }
}

// Drops the look finger if it is still among the touches, whatever its phase. One no longer listed
// is left for TrackLook to clear.
void GameInputController::EndTouchTracking() {
    for (const engine::Touch& touch : engine::Input::Touches())
        if (touch.fingerId == fingerId) fingerId = -1;
}

bool GameInputController::FingerWentDown() {
    engine::InputSystem* input = engine::Input::Get();
    if (!input) return false;
    for (const engine::Touch& touch : input->RealTouches())
        if (touch.phase == engine::TouchPhase::Began) return true;
    return false;
}

void GameInputController::BeginLookTracking() {
    // A finger looks on any screen that has one; the mouse looks on the mouse path.
    if (IsMobile() || FingerWentDown()) {
        BeginTouchTracking();
    } else {
        // Reached with a plain mouse click: IsMobile is false and no real touch began. TrackLook
        // then follows the mouse until EndLookTracking resets this.
        fingerID = 1;
        curTouchPos = prevTouchPos = MousePosition();
    }
}

void GameInputController::EndLookTracking() {
    if (fingerId != -1) EndTouchTracking();
    // BeginLookTracking sets fingerID only when IsMobile is false, so only then is there a mouse
    // look to end.
    if (!IsMobile()) fingerID = -1;
    prevTouchPos = curTouchPos;
}

void GameInputController::OnPointerDown() {
    // With a mouse the free screen does not look around (the mouse itself does); a finger
    // dragged over it does, whatever the device claims to be.
    if (IsMobile() || FingerWentDown()) BeginTouchTracking();
}

void GameInputController::OnPointerUp() {
    if (fingerId != -1) EndTouchTracking();
}

// ---- buttons ---------------------------------------------------------------------------------

void GameInputController::ShootBtnDown() {
    // Dragging from the shoot button aims.
    BeginLookTracking();
    if (shootBtnMode == ShootBtnMode::ShootOnDown)
        if (CharacterMotor* character = CharacterMotor::Local()) character->StartShoot(0);
}

void GameInputController::ShootBtnUp() {
    // Runs before the character check, so the look is let go even when there is no local
    // character.
    EndLookTracking();
    CharacterMotor* character = CharacterMotor::Local();
    if (!character) return;
    // In ShootOnUp mode the start and the stop run back to back within this call. In ShootOnDown
    // mode shooting began at the press and only the stop remains.
    if (shootBtnMode == ShootBtnMode::ShootOnUp) character->StartShoot(0);
    character->StopShooting();
}

void GameInputController::OnJumpBtn() {
    CharacterMotor* character = CharacterMotor::Local();
    if (!character) return;
    character->Jump();
    // Must be set before the routine starts, because JumpBtnCRT measures the hold from it.
    jumpBtnDownTime = engine::Time::TimeSinceStart();
    // A second press replaces a wait still running, so no more than one routine can start the
    // flight.
    StopRoutine("JumpBtnCRT");
    StartRoutine(JumpBtnCRT(), "JumpBtnCRT");
}

engine::Routine GameInputController::JumpBtnCRT() {
    CharacterMotor* character = CharacterMotor::Local();
    float holdTime = kJetPackHoldTime;
    // With timeInAir at 0.2, above 0.12, the hold time drops to 0 and flight follows almost at
    // once. At 0.05 the button must stay down for more than 0.3 seconds.
    if (character && character->timeInAir > kAirborneTime) holdTime = 0;
    // A tap only jumps; holding on flies.
    while (engine::Time::TimeSinceStart() - jumpBtnDownTime <= holdTime)
        co_await engine::NextFrame();
    // Looked up again because the local character may have changed or gone during the wait.
    character = CharacterMotor::Local();
    if (JetPack* jetPack = character ? character->myJetPack.Get() : nullptr) jetPack->StartFlight();
}

// Releasing before the hold time has passed cancels the routine, leaving just the jump. StopFlight
// is called even if no flight had begun.
void GameInputController::OnJumpBtnUp() {
    StopRoutine("JumpBtnCRT");
    CharacterMotor* character = CharacterMotor::Local();
    if (JetPack* jetPack = character ? character->myJetPack.Get() : nullptr) jetPack->StopFlight();
}

void GameInputController::GrenadeThrowBtnClick() {
    if (CharacterMotor* character = CharacterMotor::Local()) character->ThrowGrenade();
}

void GameInputController::EnterSniperModeBtnClick() {
    if (ICarOrPlayerSwitcher* switcher = Switcher()) switcher->SwitchCameraToSniperMode();
}

void GameInputController::OnToggleCamerasBtnTap() {
    if (ICarOrPlayerSwitcher* switcher = Switcher()) switcher->TottleCameras();
}

void GameInputController::EnterCarBtnClick() {
    if (ICarOrPlayerSwitcher* switcher = Switcher()) switcher->EnterCar();
}

void GameInputController::LeaveCarBtnClick() {
    if (ICarOrPlayerSwitcher* switcher = Switcher()) switcher->GetOutFromCar();
}

// ---- asked by weapons and the match ----------------------------------------------------------

void GameInputController::SetShown(engine::Entity* control, bool shown) {
    // Skips an unset control, and calls SetActive only when the state really changes.
    if (control && control->ActiveSelf() != shown) control->SetActive(shown);
}

void GameInputController::SetShootBtnMode(ShootBtnMode mode) {
    shootBtnMode = mode;
    // The long-press button is hidden and the normal one shown in every mode; the mode only
    // decides when ShootBtnDown and ShootBtnUp fire.
    SetShown(shootLongTapBtn ? &shootLongTapBtn->GetEntity() : nullptr, false);
    SetShown(shootNormalBtn.Get(), true);
}

void GameInputController::ShowSniperModeBtn(bool show) {
    SetShown(sniperModeBtn.Get(), show);
}

void GameInputController::StopAll() {
    // A jump still waiting to turn into flight must not take off after everything let go.
    StopRoutine("JumpBtnCRT");
    CharacterMotor* character = CharacterMotor::Local();
    if (JetPack* jetPack = character ? character->myJetPack.Get() : nullptr) jetPack->StopFlight();
    ShootBtnUp();
    OnPointerUp();
    // EndTouchTracking keeps fingerId when that finger is no longer listed, so it is cleared here
    // unconditionally.
    fingerId = -1;
    prevTouchPos = curTouchPos;
    if (JoystickController* joystick = myJoystick.Get()) joystick->StopActions();
}

}  // namespace game
