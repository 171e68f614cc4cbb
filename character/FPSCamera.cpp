/*
 * Runs the first-person view by turning the character rather than the camera. The camera hangs
 * from the character's FPSCameraPosition, and each LateUpdate smooths the look input, yaws the
 * character's root, pitches its Arms and then limits that pitch. OpeningRoutine keeps the
 * component disabled until the match and the local character's weapon manager exist, then calls
 * Enable. EnterSniperMode swaps the field of view, smoothing and sensitivity that the later frames
 * use.
 */
#include "character/FPSCamera.h"

#include "character/CharacterMotor.h"
#include "character/GameInputController.h"
#include "character/ICharacterWindow.h"
#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "match/GameController.h"

namespace game {

TR_REGISTER_COMPONENT(FPSCamera)

namespace {
// Without an input controller the look is zero, so the smoothed turn glides to rest instead of
// stopping dead.
engine::Vec2 InputLook() {
    GameInputController* input = GameInputController::instance;
    return input ? input->mouseDelta : engine::Vec2{};
}
}  // namespace

void FPSCamera::Reflect(engine::TypeBuilder<FPSCamera>& t) {
    t.Field("isInSniperMode", &FPSCamera::isInSniperMode)
        .Field("normalFieldOfView", &FPSCamera::normalFieldOfView)
        .Field("sniperFieldOfView", &FPSCamera::sniperFieldOfView)
        .Field("normalSmoothTime", &FPSCamera::normalSmoothTime)
        .Field("sniperSmoothTime", &FPSCamera::sniperSmoothTime)
        .Field("normalSencitivity", &FPSCamera::normalSencitivity)
        .Field("sniperSencitivity", &FPSCamera::sniperSencitivity)
        .Method("Enable", &FPSCamera::Enable)
        .Method("Disable", &FPSCamera::Disable)
        .Method("EnterSniperMode", &FPSCamera::EnterSniperMode);
}

bool FPSCamera::CharacterReady() const {
    return GameController::instance && WeaponManagerOf(CharacterMotor::Local());
}

engine::Routine FPSCamera::OpeningRoutine() {
    SetEnabled(false);
    co_await BasePlayerCamera::OpeningRoutine();
    instance = this;
    matchFinishedToken_ = GameController::MatchFinidhed->Add(this, [this] { OnMatchFinished(); });
    AttachToHead();
    if (ICharacterWindow* window = ICharacterWindow::current->Get())
        window->OnEnterFPSCameraMode();
    // The normal view settings are written again on each waiting frame, so they hold until Enable
    // takes over.
    while (!CharacterReady()) {
        if (engine::Camera* camera = cam.Get()) {
            camera->nearClipPlane = kNearClipPlane;
            camera->fieldOfView = normalFieldOfView;
        }
        smoothTime = normalSmoothTime;
        sencitivity = normalSencitivity;
        co_await engine::NextFrame();
    }
    co_await engine::NextFrame();
    MarkOpened();
    Enable();
}

// Prefers ourPlayer and falls back to the local character; returns false and leaves the parent
// alone when there is no head to attach to. Enable and OnEnable both call it, which also undoes
// the detaching done when a match finishes.
bool FPSCamera::AttachToHead() {
    CharacterMotor* player = ourPlayer ? ourPlayer.Get() : CharacterMotor::Local();
    if (!player || !player->FPSCameraPosition) return false;
    engine::Transform& self = GetTransform();
    self.SetParent(player->FPSCameraPosition.Get(), false);
    self.SetLocalPosition(engine::Vec3::Zero());
    self.SetLocalRotation(engine::Quat::Identity());
    return true;
}

void FPSCamera::Enable() {
    SetEnabled(true);
    AttachToHead();
    if (engine::Camera* camera = cam.Get()) {
        camera->nearClipPlane = kNearClipPlane;
        // A zoom left on when the view last went to another camera comes back with its view.
        camera->fieldOfView = isInSniperMode ? sniperFieldOfView : normalFieldOfView;
    }
    Enabled->Invoke();
}

void FPSCamera::Disable() {
    SetEnabled(false);
    Disabled->Invoke();
}

void FPSCamera::OnEnable() {
    if (engine::Camera* camera = cam.Get()) camera->nearClipPlane = kNearClipPlane;
    GameController* controller = GameController::instance;
    ICharacterWindow* window = ICharacterWindow::current->Get();
    // The mode is claimed only once the controller, local character and window all exist;
    // OnMatchFinished later relies on cameraMode to tell whether this view is the one showing.
    if (!controller || !CharacterMotor::Local() || !window) return;
    controller->cameraMode = CameraMode::FPS;
    AttachToHead();
    window->OnEnterFPSCameraMode();
}

void FPSCamera::OnDestroy() {
    // The handler captures this, so it must be gone before the camera is. The token stays unset if
    // the opening never got as far as subscribing.
    if (matchFinishedToken_) GameController::MatchFinidhed->Remove(matchFinishedToken_);
    // Another camera may have become the instance meanwhile, and it keeps its place.
    if (instance.Get() == this) instance = nullptr;
}

void FPSCamera::OnMatchFinished() {
    GameController* controller = GameController::instance;
    if (!IsEnabled() || !controller || controller->cameraMode != CameraMode::FPS) return;
    // The character is taken away to wait out the pause; the view stays where it was.
    GetTransform().SetParent(nullptr, true);
}

// A toggle: a second call returns to the normal view. Smoothing and sensitivity switch even when
// there is no camera to zoom.
void FPSCamera::EnterSniperMode() {
    isInSniperMode = !isInSniperMode;
    engine::Camera* camera = cam.Get();
    if (isInSniperMode) {
        if (camera) camera->fieldOfView = sniperFieldOfView;
        smoothTime = sniperSmoothTime;
        sencitivity = sniperSencitivity;
    } else {
        if (camera) camera->fieldOfView = normalFieldOfView;
        smoothTime = normalSmoothTime;
        sencitivity = normalSencitivity;
    }
}

// ---- every frame, after the character has moved ----------------------------------------------

void FPSCamera::LateUpdate() {
    CharacterMotor* player = ourPlayer.Get();
    // The helpers below dereference Arms without a check of their own, so this guard has to come
    // first.
    if (!player || !player->Arms) return;
    TurnWithLook(*player, engine::Time::DeltaTime());
    UpdateBulletPoint();
    ApplyPitchLimits(*player);
}

void FPSCamera::TurnWithLook(CharacterMotor& player, float dt) {
    engine::Vec2 look = InputLook();
    // mouseDeltaVel is SmoothDamp's own velocity and must survive from frame to frame for the
    // smoothing to work.
    mouseDelta.x = engine::Math::SmoothDamp(mouseDelta.x, look.x, mouseDeltaVel.x, smoothTime, dt);
    mouseDelta.y = engine::Math::SmoothDamp(mouseDelta.y, look.y, mouseDeltaVel.y, smoothTime, dt);
    anglesDelta = {mouseDelta.x * screenW * kYawPerScreenWidth,
                   mouseDelta.y * screenH * kPitchPerScreenHeight};
    // Yaw turns the whole character while pitch goes to the arms alone, so looking up or down does
    // not tilt the body.
    player.GetTransform().Rotate(engine::Vec3::Up(), anglesDelta.x * sencitivity);
    engine::Transform& arms = *player.Arms;
    engine::Vec3 angles = arms.LocalEulerAngles();
    // A drag upward looks up.
    XAngle = angles.x - anglesDelta.y * sencitivity;
    arms.SetLocalEulerAngles({XAngle, angles.y, angles.z});
}

void FPSCamera::FaceHeading(float yaw) {
    CharacterMotor* player = ourPlayer.Get();
    if (!player) return;
    // Clearing the smoothed look and its velocity keeps an earlier drag from carrying the view
    // past the new heading.
    mouseDelta = mouseDeltaVel = {};
    player->GetTransform().SetRotation(engine::Quat::Euler(0, yaw, 0));
    XAngle = 0;
    if (engine::Transform* arms = player->Arms.Get()) {
        engine::Vec3 angles = arms->LocalEulerAngles();
        arms->SetLocalEulerAngles({0, angles.y, angles.z});
    }
}

// Must run after TurnWithLook, since it corrects the pitch written there. Looking higher lowers
// the number and wraps at zero: 5 degrees less 10 reads back as 355, and 300 is higher than 330.
void FPSCamera::ApplyPitchLimits(CharacterMotor& player) {
    engine::Transform& arms = *player.Arms;
    float dy = InputLook().y;
    // Euler pitch lies in [0, 90] (down) or [270, 360) (up).
    float pitch = arms.LocalEulerAngles().x;
    // The direction of the drag picks the limit, as angles between 91 and 100 lie in reach of both
    // tests. A zero drag also clamps, so a view at rest is held at the limit.
    if (pitch > 91 && pitch < kTopPitch && dy >= 0) pitch = kTopPitch;
    if (pitch > kBottomPitch && pitch < 100 && dy <= 0) pitch = kBottomPitch;
    // AttachToHead zeroes the camera's local rotation, so taking yaw and roll from it keeps the
    // arms from gathering sideways tilt.
    engine::Vec3 camera = GetTransform().LocalEulerAngles();
    arms.SetLocalEulerAngles({pitch, camera.y, camera.z});
}

}  // namespace game
