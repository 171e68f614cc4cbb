#pragma once
// The vehicle kit for wheeled vehicles, on the root of a car next to its Rigidbody: raycast
// wheels with suspension (VehicleWheel objects below it), an engine with a torque curve and an
// automatic gearbox, a top speed, brakes, steering and an emergency brake. It takes four inputs
// each physics step: acceleration 0..1, brake 0..1 (which reverses once the car stands), steering
// -1..1 (positive turns right) and emergency brake 0..1. The simulation can be switched off as a
// whole (copies moved by the network); that changes neither the body's kinematic flag nor its
// gravity.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Rigidbody;
class VehicleWheel;

class WheeledVehicle : public Component, public IPhysicsStepListener {
    TR_COMPONENT(WheeledVehicle, Component)
public:
    WheeledVehicle();
    ~WheeledVehicle() override;

    // Engine torque (N m) by engine speed (rpm), as (rpm, torque) points in rising rpm.
    std::vector<Vec2> torqueCurve{{1000, 320}, {3500, 400}, {6500, 300}};
    std::vector<float> gearRatios{3.2f, 2.1f, 1.5f, 1.1f, 0.9f};
    float reverseRatio = 3.0f;
    float finalDriveRatio = 3.4f;
    float idleRpm = 800;
    float maxRpm = 7000;
    float shiftUpRpm = 6000;
    float shiftDownRpm = 2500;
    float topSpeed = 30;        // units per second
    float reverseTopSpeed = 8;  // units per second
    float brakeTorque = 1500;   // N m per wheel at full brake
    float emergencyBrakeTorque = 5000;
    float rollingResistance = 0.015f;  // share of the car's weight holding back a coasting car
    float maxSteerAngle = 30;          // degrees at full steering
    float steerSpeed = 150;            // degrees per second the wheels turn towards the input

    void SetAccel(float accel);
    void SetBrake(float brake);
    void SetSteer(float steer);
    void SetEbrake(float ebrake);
    float Accel() const { return accel_; }
    float Brake() const { return brake_; }
    float Steer() const { return steer_; }
    float Ebrake() const { return ebrake_; }

    // How fast the car actually moved over the last step, in units per second.
    float Speed() const;
    float SqrSpeed() const;
    float ForwardSpeed() const;  // negative when rolling backwards
    Vec3 Velocity() const;
    int CurrentGear() const { return reversing_ ? -1 : gear_ + 1; }
    float EngineRpm() const { return engineRpm_; }
    float TyreRadius(size_t wheel = 0) const;

    bool IsSimulationEnabled() const { return simulationEnabled_; }
    void SetSimulationEnabled(bool enabled);

    // A child frame whose up axis is the car's forward direction (and forward axis its up).
    Transform* OrientationFrame() const { return frame_.Get(); }
    const std::vector<VehicleWheel*>& Wheels() const { return wheels_; }
    Rigidbody* Body() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void BeforePhysicsStep(float step) override;
    void AfterPhysicsStep(float step) override;

    static void Reflect(TypeBuilder<WheeledVehicle>& t);

private:
    struct Native;
    bool Build();
    void TearDown();
    void Drive(float step);
    float Torque(float rpm) const;

    float accel_ = 0, brake_ = 0, steer_ = 0, ebrake_ = 0;
    bool simulationEnabled_ = true;
    int gear_ = 0;
    bool reversing_ = false;
    float engineRpm_ = 0;
    float steerAngle_ = 0;
    Vec3 lastPosition_;
    Vec3 velocity_;
    bool tracking_ = false;
    Ref<Transform> frame_;
    std::vector<VehicleWheel*> wheels_;
    std::vector<Ref<VehicleWheel>> wheelRefs_;
    std::unique_ptr<Native> native_;
};

}  // namespace engine
