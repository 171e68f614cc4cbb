/*
 * Flies a helicopter by setting its velocity directly from the stick and lift values, and ties
 * physics, sound and rotor to the pilot. OnPlayerSitMeRPC starts them, FixedUpdate flies while the
 * body is not kinematic, and OnPlayerLeaveMeRoutine winds things down after a delay. Tilt is only
 * shown on heliBody; the root keeps to turning. Shooting is handed to the relay methods, for which
 * OnCreate wires the gun.
 */
#include "vehicles/HelicopterController.h"

#include "character/CharacterMotor.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/RotateObjest.h"

namespace game {

TR_REGISTER_COMPONENT(HelicopterController)
TR_REGISTER_COMPONENT(HeliController)

void HelicopterController::Reflect(engine::TypeBuilder<HelicopterController>& t) {
    t.Field("HelicopterSound", &HelicopterController::HelicopterSound)
        .Field("heliBody", &HelicopterController::heliBody)
        .Field("delta", &HelicopterController::delta)
        .Field("liftForce", &HelicopterController::liftForce)
        .Field("rotor", &HelicopterController::rotor)
        .Field("a", &HelicopterController::a);
}

void HelicopterController::OnCreate() {
    Vehicle::OnCreate();
    WireGun(this);
    rb = GetEntity().GetComponent<engine::Rigidbody>();
}

void HelicopterController::Start() {
    if (IsMine()) ScheduleSleep(kStartSleepSeconds);
    Vehicle::Start();
}

engine::Transform* HelicopterController::CamTarget() const {
    engine::Entity* body = heliBody.Get();
    return body ? &body->GetTransform() : &GetTransform();
}

void HelicopterController::FixedUpdate() {
    engine::Rigidbody* body = rb.Get();
    if (!body || body->IsKinematic()) return;
    float dt = engine::Time::DeltaTime();
    // Pulling back never tilts the body backwards.
    float wanted = delta.y > 0 ? delta.y * kFullTilt : 0;
    // The tilt eases towards its goal: with a step of 0.02 s it covers 4 * 0.02 = 0.08 of what is
    // left.
    a = engine::Math::Lerp(a, wanted, kTiltRate * dt);
    if (engine::Entity* visible = heliBody.Get()) {
        engine::Vec3 e = visible->GetTransform().LocalEulerAngles();
        visible->GetTransform().SetLocalEulerAngles({a, e.y, e.z});
    }
    engine::Transform& me = GetTransform();
    me.Rotate(engine::Vec3::Up(), delta.x * dt * kTurnRate, engine::Space::Self);
    engine::Vec3 velocity = me.Forward() * (delta.y * kFlightSpeed);
    // Replaces the vertical part, so climbing depends on the lift value alone: 1 climbs at 12, 0
    // holds the height.
    velocity.y = liftForce * kFlightSpeed;
    body->SetVelocity(velocity);
}

void HelicopterController::EnablePhysics(bool enable) {
    Vehicle::EnablePhysics(enable);
    // The velocity is set every step; gravity on top would make a hovering helicopter sink.
    if (engine::Rigidbody* body = rb.Get()) body->SetUseGravity(false);
    if (IsMine()) ScheduleSleep(kAwakeSleepSeconds);
}

void HelicopterController::OnPlayerSitMeRPC(std::int32_t playerViewId) {
    Vehicle::OnPlayerSitMeRPC(playerViewId);
    if (IsMine()) CancelSleep();
    CharacterMotor* player = PlayerByViewId(playerViewId);
    // Physics runs only where the pilot is the local player; an unknown view id gives null and
    // turns it off.
    EnablePhysics(player && player->IsMine());
    if (engine::AudioSource* sound = HelicopterSound.Get()) sound->Play();
    if (RotateObjest* r = rotor.Get()) r->StartRotating();
}

engine::Routine HelicopterController::OnPlayerLeaveMeRoutine() {
    if (engine::AudioSource* sound = HelicopterSound.Get()) sound->Stop();
    if (RotateObjest* r = rotor.Get()) r->Stop();
    co_await engine::WaitSeconds(kLeaveSleepSeconds);
    // Tested after the wait, not before: someone may have sat down or ownership may have changed
    // meanwhile.
    if (IsMine() && !isBusyByPlayer) {
        EnablePhysics(false);
        // An empty helicopter settles level.
        engine::Transform& me = GetTransform();
        me.SetEulerAngles({0, me.EulerAngles().y, 0});
        if (engine::Entity* visible = heliBody.Get()) {
            engine::Transform& b = visible->GetTransform();
            b.SetLocalEulerAngles({0, b.LocalEulerAngles().y, 0});
        }
        // The stored tilt goes back with the body, or the next flight would start from the old
        // angle.
        a = 0;
    } else if (!IsMine() && isBusyByPlayer) {
        EnablePhysics(false);
    }
}

// The relay takes no hold strength, so the argument is dropped.
void HelicopterController::StartShoot(float) {
    RelayStartShoot();
}

void HelicopterController::StopShooting() {
    RelayStopShooting();
}

void HelicopterController::PushBulletForRPC(const engine::Vec3& pos, const engine::Vec3& rot,
                                            float timeSinceGameStart) {
    RelayPushBullet(pos, rot, timeSinceGameStart);
}

}  // namespace game
