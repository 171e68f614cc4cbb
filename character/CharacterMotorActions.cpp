// The character's actions: jumping, turning towards the aim point, the arms' pitch and the
// jetpack flight with the calls that show it on the other clients.
#include <cmath>

#include "character/CharacterAnimation.h"
#include "character/CharacterMotor.h"
#include "character/JetPack.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/CharacterController.h"
#include "match/GameController.h"

namespace game {

namespace {
using netservice::CallTarget;

// Headings closer than this count as facing the aim.
constexpr float kFacingTolerance = 1.0f;

// Angle around the vertical axis in degrees: 0 along +z and 90 along +x, so (1, 0, 1) gives 45.
// The height difference plays no part.
float Heading(const engine::Vec3& direction) {
    return std::atan2(direction.x, direction.z) * engine::Math::Rad2Deg;
}

engine::Quat YawOnly(const engine::Quat& rotation) {
    return engine::Quat::Euler(0, rotation.EulerAngles().y, 0);
}

// Without a match (a bare scene) the body turns as it does in third person.
CameraMode CurrentCameraMode() {
    GameController* controller = GameController::instance;
    return controller ? controller->cameraMode : CameraMode::TPS;
}
}  // namespace

// ---- jumping ---------------------------------------------------------------------------------

void CharacterMotor::Jump() {
    StartRoutine(JumpCRT(), "JumpCRT");
}

engine::Routine CharacterMotor::JumpCRT() {
    // A press shortly before landing still jumps, on landing.
    for (int check = 0; check < kJumpChecks; ++check) {
        // The first check comes before any wait, so a grounded character needs no extra frame;
        // after the last failed check the routine ends and the press is lost.
        if (IsGrounded()) {
            // Replaces the speed instead of adding to it, so a fall in progress takes nothing off
            // the jump.
            vertVelocity = jumpSpeed;
            if (CharacterAnimation* animation = characterAnimation.Get()) animation->Jump();
            co_return;
        }
        if (check + 1 < kJumpChecks) co_await engine::NextFrame();
    }
}

// ---- turning towards the aim -----------------------------------------------------------------

float CharacterMotor::HeadingToTarget() const {
    return Heading(TargetAndLookPoint - GetTransform().Position());
}

float CharacterMotor::HorizontalDeltaAngleToTarget() const {
    // DeltaAngle takes the short way round, so a body at 350 with a target at 10 is 20 degrees
    // off, not 340.
    return std::fabs(engine::Math::DeltaAngle(GetTransform().EulerAngles().y, HeadingToTarget()));
}

// The callback runs only when the turn reaches its heading. In first person the routine ends
// before it, so a caller must not rely on it there; StartShoot passes one only in third person.
void CharacterMotor::StartTurn(std::function<void()> actionOnRotationComplete) {
    StartRoutine(RotateToTargetPoint(std::move(actionOnRotationComplete)), "RotateToTargetPoint");
}

engine::Routine CharacterMotor::RotateToTargetPoint(
    std::function<void()> actionOnRotationComplete) {
    // In first person the camera turns the body itself.
    if (CurrentCameraMode() == CameraMode::FPS) co_return;
    // The heading is fixed when the turn starts; an aim point that moves meanwhile does not bend
    // this turn.
    float targetHeading = HeadingToTarget();
    engine::Quat target = engine::Quat::Euler(0, targetHeading, 0);
    engine::Transform& body = GetTransform();
    while (std::fabs(engine::Math::DeltaAngle(body.EulerAngles().y, targetHeading)) >
           kFacingTolerance) {
        float step = kTurnSpeed * engine::Time::DeltaTime();
        body.SetRotation(YawOnly(engine::Quat::RotateTowards(body.Rotation(), target, step)));
        // Set across the wait only, so code running between frames sees the turn:
        // SetTargetAndLookPoint leaves the body alone and StartShoot drops presses in third
        // person.
        isInRotatingState = true;
        co_await engine::NextFrame();
        isInRotatingState = false;
    }
    // Must be clear before the callback, since StartShoot returns at once in third person while it
    // is set.
    isInRotatingState = false;
    if (actionOnRotationComplete) actionOnRotationComplete();
}

void CharacterMotor::SetTargetAndLookPoint(const engine::Vec3& point) {
    TargetAndLookPoint = point;
    if (isInRotatingState) return;
    bool steering = moveNormalDir != engine::Vec2{} || isNowShooting;
    if (!steering) return;
    bool moving = characterController && characterController->Velocity() != engine::Vec3{};
    // Movement input without actual movement, as when pressed against a wall, does not turn the
    // body; firing turns it even when standing still.
    if (!moving && !isNowShooting) return;
    engine::Vec3 toPoint = point - GetTransform().Position();
    // A point exactly at the character's position gives no direction to look in.
    if (toPoint.SqrMagnitude() <= 0) return;
    GetTransform().SetRotation(YawOnly(engine::Quat::LookRotation(toPoint)));
}

void CharacterMotor::SetSpineAngle(float angle) {
    if (!Arms) return;
    engine::Vec3 euler = Arms->LocalEulerAngles();
    Arms->SetLocalRotation(engine::Quat::Euler(angle, euler.y, euler.z));
}

// ---- jetpack ---------------------------------------------------------------------------------

void CharacterMotor::StartJetEngine() {
    if (JetPack* jetPack = myJetPack.Get()) jetPack->StartEngine();
}

void CharacterMotor::StopJetEngine() {
    if (JetPack* jetPack = myJetPack.Get()) jetPack->StopEngine();
}

void CharacterMotor::OnStartJetFlying() {
    // Runs here first and then on the others by the same method, so the flight also works without
    // a network view.
    OnJetFlyR();
    if (engine::NetworkView* view = View()) view->Call("OnJetFlyR", CallTarget::Others());
}

void CharacterMotor::OnStopJetFlying() {
    OnJetStopR();
    if (engine::NetworkView* view = View()) view->Call("OnJetStopR", CallTarget::Others());
}

void CharacterMotor::OnJetFlyR() {
    isJetFlying = true;
    if (CharacterAnimation* animation = characterAnimation.Get())
        animation->OnStartFlyingOnJetpack();
    StartJetEngine();
}

void CharacterMotor::OnJetStopR() {
    isJetFlying = false;
    StopJetEngine();
}

}  // namespace game
