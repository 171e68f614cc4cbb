/*
 * Flies an aeroplane by passing the stored stick and throttle values to the flight model at each
 * physics step, then capping the speed. Which client simulates it depends on ownership and on who
 * sits inside: physics is switched on for the seated player's own client, and after he leaves it
 * is switched off following a delay. Shooting is handed on to the vehicle's relay methods.
 */
#include "vehicles/PlaneController.h"

#include <algorithm>

#include "character/CharacterMotor.h"
#include "engine/core/Entity.h"
#include "engine/physics/AeroplaneFlightModel.h"
#include "engine/physics/Rigidbody.h"

namespace game {

TR_REGISTER_COMPONENT(PlaneController)

void PlaneController::Reflect(engine::TypeBuilder<PlaneController>& t) {
    t.Field("delta", &PlaneController::delta)
        .Field("liftForce", &PlaneController::liftForce)
        .Field("maxSpeed", &PlaneController::maxSpeed);
}

void PlaneController::OnCreate() {
    Vehicle::OnCreate();
    WireGun(this);
    rb = GetEntity().GetComponent<engine::Rigidbody>();
    aeroplaneMotor = GetEntity().GetComponent<engine::AeroplaneFlightModel>();
}

void PlaneController::Start() {
    // The owner's copy keeps its flight model and gets a sleep timer; elsewhere the model is
    // disabled so that it does not fly the copy as well.
    if (IsMine())
        ScheduleSleep(kStartSleepSeconds);
    else if (engine::AeroplaneFlightModel* motor = aeroplaneMotor.Get())
        motor->SetEnabled(false);
    Vehicle::Start();
}

void PlaneController::FixedUpdate() {
    // Yaw stays at 0 and the air brakes off: the pilot steers by roll and pitch alone.
    Move(delta.x, delta.y, 0, liftForce, false);
    engine::Rigidbody* body = rb.Get();
    if (!body) return;
    engine::Vec3 velocity = body->Velocity();
    // Scaling the unit vector keeps the direction: a velocity of 60 becomes 45 along the same line
    // with the default maxSpeed.
    if (velocity.Magnitude() > maxSpeed) body->SetVelocity(velocity.Normalized() * maxSpeed);
}

void PlaneController::Move(float rollInput, float pitchInput, float yawInput, float throttleInput,
                           bool airBrakes) {
    engine::AeroplaneFlightModel* motor = aeroplaneMotor.Get();
    if (motor && motor->IsActiveAndEnabled())
        motor->Move(rollInput, pitchInput, yawInput, throttleInput, airBrakes);
}

void PlaneController::ApplyDamageRPC(std::int32_t dmg, std::int32_t fromWhom) {
    // Once the hit points are gone further hits are dropped, so the base class does not handle
    // them again.
    if (_hp <= 0) return;
    Vehicle::ApplyDamageRPC(dmg, fromWhom);
}

void PlaneController::EnablePhysics(bool enable) {
    Vehicle::EnablePhysics(enable);
    if (IsMine()) ScheduleSleep(kAwakeSleepSeconds);
}

void PlaneController::OnPlayerSitMeRPC(std::int32_t playerViewId) {
    Vehicle::OnPlayerSitMeRPC(playerViewId);
    if (IsMine()) CancelSleep();
    CharacterMotor* player = PlayerByViewId(playerViewId);
    // An id that matches no player gives null and so turns physics off, the same as another
    // client's player.
    EnablePhysics(player && player->IsMine());
}

engine::Routine PlaneController::OnPlayerLeaveMeRoutine() {
    // The abandoned aeroplane winds its throttle down before it sleeps.
    liftForce = -1;
    co_await engine::WaitSeconds(kLeaveSleepSeconds);
    // Occupancy is read after the wait because someone may have sat down meanwhile. The owner
    // switches off an empty plane but leaves an occupied one running; another client switches off
    // only when the plane is occupied.
    if (IsMine() && !isBusyByPlayer)
        EnablePhysics(false);
    else if (!IsMine() && isBusyByPlayer)
        EnablePhysics(false);
}

// The hold strength is ignored: the gun fires the same however long the button is held.
void PlaneController::StartShoot(float) {
    RelayStartShoot();
}

void PlaneController::StopShooting() {
    RelayStopShooting();
}

void PlaneController::PushBulletForRPC(const engine::Vec3& pos, const engine::Vec3& rot,
                                       float timeSinceGameStart) {
    RelayPushBullet(pos, rot, timeSinceGameStart);
}

}  // namespace game
