#pragma once
// An aeroplane's flight model, next to its Rigidbody: each physics step Move() takes roll,
// pitch, yaw, throttle-change and air-brake inputs and applies thrust, lift, drag and control
// torques to the body. Lift grows with the square of the forward speed, the controls bite as the
// speed builds, and with no roll or pitch input the aeroplane levels itself. Positive roll banks
// right, positive pitch lowers the nose (the engine's +x pitch), positive yaw turns right.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"

namespace engine {

class Rigidbody;

class AeroplaneFlightModel : public Component {
    TR_COMPONENT(AeroplaneFlightModel, Component)
public:
    float maxThrust = 14;             // acceleration at full throttle, units/s^2
    float liftCoefficient = 0.006f;   // lift acceleration per (unit/s)^2 of forward speed
    float zeroLiftSpeed = 300;        // lift fades out towards this speed
    float dragCoefficient = 0.1f;     // air drag, per second
    float airBrakesEffect = 3;        // drag multiplier with the air brakes out
    float aerodynamicEffect = 0.02f;  // how quickly the flight path follows the nose
    float rollEffect = 2.5f;          // angular accelerations at full input, rad/s^2
    float pitchEffect = 1.5f;
    float yawEffect = 0.5f;
    float bankedTurnEffect = 0.8f;  // yaw that a bank adds
    float controlSpeed = 15;        // forward speed at which the controls bite fully
    float autoRollLevel = 0.3f;
    float autoPitchLevel = 0.2f;
    float throttleChangeSpeed = 0.3f;  // throttle per second at full throttle-change input

    // Called every physics step with inputs in -1..1 (throttle change: -1 down, 1 up).
    void Move(float roll, float pitch, float yaw, float throttleChange, bool airBrakes);

    float Throttle() const { return throttle_; }
    void SetThrottle(float throttle);
    bool AirBrakes() const { return airBrakes_; }
    float ForwardSpeed() const { return forwardSpeed_; }
    float Speed() const;
    // Height above whatever is below (or above the world's zero when nothing is).
    float Altitude() const;
    // Bank to the right and nose-up angle, in degrees.
    float RollAngle() const;
    float PitchAngle() const;
    float RollInput() const { return rollInput_; }
    float PitchInput() const { return pitchInput_; }
    float YawInput() const { return yawInput_; }

    static void Reflect(TypeBuilder<AeroplaneFlightModel>& t);

private:
    float throttle_ = 0;
    bool airBrakes_ = false;
    float forwardSpeed_ = 0;
    float rollInput_ = 0, pitchInput_ = 0, yawInput_ = 0;
};

}  // namespace engine
