/*
 * Turns stick inputs into accelerations on a Rigidbody. Move() first stores the clamped inputs and
 * the throttle, then, if the body can be pushed, bends its velocity, adds thrust, drag and lift
 * and ends with the control torque. Forces and torque are applied as accelerations, so the body's
 * mass plays no part. The input, throttle and forward-speed getters return stored values, while
 * speed, altitude and the angles are worked out at the time of the call.
 */
#include "engine/physics/AeroplaneFlightModel.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

TR_REGISTER_COMPONENT(AeroplaneFlightModel)

void AeroplaneFlightModel::Reflect(TypeBuilder<AeroplaneFlightModel>& t) {
    t.Field("maxThrust", &AeroplaneFlightModel::maxThrust)
        .Field("liftCoefficient", &AeroplaneFlightModel::liftCoefficient)
        .Field("zeroLiftSpeed", &AeroplaneFlightModel::zeroLiftSpeed)
        .Field("dragCoefficient", &AeroplaneFlightModel::dragCoefficient)
        .Field("airBrakesEffect", &AeroplaneFlightModel::airBrakesEffect)
        .Field("aerodynamicEffect", &AeroplaneFlightModel::aerodynamicEffect)
        .Field("rollEffect", &AeroplaneFlightModel::rollEffect)
        .Field("pitchEffect", &AeroplaneFlightModel::pitchEffect)
        .Field("yawEffect", &AeroplaneFlightModel::yawEffect)
        .Field("bankedTurnEffect", &AeroplaneFlightModel::bankedTurnEffect)
        .Field("controlSpeed", &AeroplaneFlightModel::controlSpeed)
        .Field("autoRollLevel", &AeroplaneFlightModel::autoRollLevel)
        .Field("autoPitchLevel", &AeroplaneFlightModel::autoPitchLevel)
        .Field("throttleChangeSpeed", &AeroplaneFlightModel::throttleChangeSpeed)
        .Field("throttle", &AeroplaneFlightModel::throttle_);
}

void AeroplaneFlightModel::SetThrottle(float throttle) {
    throttle_ = Math::Clamp01(throttle);
}

float AeroplaneFlightModel::Speed() const {
    Rigidbody* body = GetComponent<Rigidbody>();
    return body ? body->Velocity().Magnitude() : 0.0f;
}

float AeroplaneFlightModel::Altitude() const {
    Vec3 position = GetTransform().Position();
    RaycastHit hit;
    if (Physics::Raycast(position, Vec3::Down(), &hit, 5000.0f, Layers::DefaultRaycastMask(),
                         QueryTriggerInteraction::Ignore))
        return hit.distance;
    return position.y;
}

float AeroplaneFlightModel::RollAngle() const {
    // Banking right dips the right vector, so minus its y is the sine of the bank. The clamp keeps
    // rounding past 1 from making asin return NaN. The angle stays within -90 to 90: upside down
    // with level wings reads 0.
    return std::asin(Math::Clamp(-GetTransform().Right().y, -1.0f, 1.0f)) * Math::Rad2Deg;
}

float AeroplaneFlightModel::PitchAngle() const {
    return std::asin(Math::Clamp(GetTransform().Forward().y, -1.0f, 1.0f)) * Math::Rad2Deg;
}

void AeroplaneFlightModel::Move(float roll, float pitch, float yaw, float throttleChange,
                                bool airBrakes) {
    rollInput_ = Math::Clamp(roll, -1.0f, 1.0f);
    pitchInput_ = Math::Clamp(pitch, -1.0f, 1.0f);
    yawInput_ = Math::Clamp(yaw, -1.0f, 1.0f);
    airBrakes_ = airBrakes;
    const float dt = Time::FixedDeltaTime();
    // With the default 0.3, full input adds 0.006 in a step of 0.02 s, so idle to full takes about
    // 3.3 seconds.
    throttle_ = Math::Clamp01(throttle_ +
                              Math::Clamp(throttleChange, -1.0f, 1.0f) * dt * throttleChangeSpeed);
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body || !body->IsInSimulation() || body->IsKinematic() || !IsActiveAndEnabled()) return;

    const Transform& t = GetTransform();
    const Vec3 forward = t.Forward(), right = t.Right();
    const float bank = std::asin(Math::Clamp(-right.y, -1.0f, 1.0f));
    const float nose = std::asin(Math::Clamp(forward.y, -1.0f, 1.0f));
    // Hands off the stick: roll and pitch drift back to level.
    float rollCommand = rollInput_ != 0 ? rollInput_ : -bank * autoRollLevel;
    // Positive pitch lowers the nose, so a raised nose gives a positive command here, while roll
    // needs the minus sign.
    float pitchCommand = pitchInput_ != 0 ? pitchInput_ : nose * autoPitchLevel;

    Vec3 velocity = body->Velocity();
    forwardSpeed_ = std::max(0.0f, Vec3::Dot(velocity, forward));
    const float speed = velocity.Magnitude();

    // The flight path bends towards where the nose points.
    if (speed > 0.01f) {
        // At a forward speed of 50 with the defaults, a step of 0.02 s moves the velocity 2% of
        // the way to the nose.
        Vec3 aligned = Vec3::Lerp(velocity, forward * speed,
                                  Math::Clamp01(forwardSpeed_ * aerodynamicEffect * dt));
        body->SetVelocity(aligned);
        velocity = aligned;
    }
    body->AddForce(forward * (throttle_ * maxThrust), ForceMode::Acceleration);
    float drag = dragCoefficient * (airBrakes_ ? airBrakesEffect : 1.0f);
    body->AddForce(-velocity * drag, ForceMode::Acceleration);
    if (speed > 0.01f) {
        Vec3 liftDirection = Vec3::Cross(velocity / speed, right).Normalized();
        // Falls from 1 at rest to 0 at zeroLiftSpeed: at 100 of 300 it is 0.67, and the lift is
        // 100 * 100 * 0.006 * 0.67, about 40.
        float fade = zeroLiftSpeed > 0 ? Math::InverseLerp(zeroLiftSpeed, 0, forwardSpeed_) : 1.0f;
        body->AddForce(liftDirection * (forwardSpeed_ * forwardSpeed_ * liftCoefficient * fade),
                       ForceMode::Acceleration);
    }
    // Control surfaces need air over them.
    float authority = controlSpeed > 0 ? Math::Clamp01(forwardSpeed_ / controlSpeed) : 1.0f;
    // The sine of the bank yaws the aeroplane into its turn; roll is negated because a positive
    // turn about z lifts the right wing.
    Vec3 torque(pitchCommand * pitchEffect,
                yawInput_ * yawEffect + std::sin(bank) * bankedTurnEffect,
                -rollCommand * rollEffect);
    body->AddRelativeTorque(torque * authority, ForceMode::Acceleration);
}

}  // namespace engine
