/*
 * Turns stored throttle and steering into the horse's movement and picks its animation from the
 * distance it covered. Update first measures the step since its last run, then turns and moves the
 * horse, then sets moveK, so the animation answers to the measured step and not to the throttle.
 * The inputs hold their values until someone sets them again, so the leave routine clears them or
 * Move would go on using them.
 */
#include "vehicles/HorseController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "vehicles/SmoothMove.h"

namespace game {

TR_REGISTER_COMPONENT(HorseController)

void HorseController::Reflect(engine::TypeBuilder<HorseController>& t) {
    t.Field("accel", &HorseController::accel)
        .Field("steer", &HorseController::steer)
        .Field("camFollowSettings", &HorseController::camFollowSettings)
        .Field("maxSpeed", &HorseController::maxSpeed)
        .Field("maxRotationSpeed", &HorseController::maxRotationSpeed)
        .Field("currentSpeed", &HorseController::currentSpeed);
}

// The horse template brings its own damage receiver, so the vehicle's creation is not run.
void HorseController::OnCreate() {
    characterController = GetEntity().GetComponent<engine::CharacterController>();
    animator = GetEntity().GetComponentInChildren<engine::Animator>();
    smoothMove = GetEntity().GetComponent<SmoothMove>();
}

void HorseController::Start() {
    SetMoveK(0);
    // Starts the measurement where the horse stands, or the first Update could take its distance
    // from the initial prevPos for a step.
    prevPos = GetTransform().Position();
    Vehicle::Start();
}

void HorseController::SetMoveK(float value) {
    if (engine::Animator* anim = animator.Get()) anim->SetFloat("moveK", value);
}

void HorseController::Update() {
    engine::Vec3 pos = GetTransform().Position();
    // This is a squared distance per frame, not a true speed: the 0.03 threshold is met at about
    // 0.0207 units a frame, since 70 x 0.0207 x 0.0207 is 0.03. A horse held in place by a wall
    // shows standing even at full throttle.
    currentSpeed = kSpeedFactor * (pos - prevPos).SqrMagnitude();
    prevPos = pos;
    Move();
    SetMoveK(currentSpeed < kRunningSpeed ? 0.0f : 1.0f);
}

void HorseController::Move() {
    // Backing up swaps the turn, as a rider reversing would expect.
    float turn = (accel >= 0 ? steer : -steer) * maxRotationSpeed;
    engine::Transform& me = GetTransform();
    me.Rotate(engine::Vec3::Up(), turn, engine::Space::Self);
    if (engine::CharacterController* capsule = characterController.Get();
        capsule && capsule->IsActiveAndEnabled())
        capsule->SimpleMove(me.Forward() * (accel * maxSpeed));
}

engine::Routine HorseController::OnPlayerLeaveMeRoutine() {
    accel = 0;
    steer = 0;
    co_await engine::NextFrame();
    SetMoveK(0);
}

engine::Routine HorseController::CrashRoutine() {
    EjectLocalDriver();
    if (engine::Animator* anim = animator.Get()) anim->CrossFade("Die", kDieFade);
    co_await engine::WaitSeconds(kDieSeconds);
    DestroyOverNetwork();
}

}  // namespace game
