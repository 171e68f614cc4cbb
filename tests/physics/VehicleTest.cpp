// The wheeled vehicle kit on flat ground: top speed, brakes, steering, the simulation switch,
// the orientation frame and the read-outs.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/VehicleWheel.h"
#include "engine/physics/WheeledVehicle.h"
#include "engine/scene/TemplateLibrary.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// The tests rely on several numbers here. Wheels are listed FL, FR, RL, RR, so `Wheels()[0]` is a
// steered front wheel and `Wheels()[2]` is the unsteered rear one with a rim. The box is 0.6 high
// around a centre of 0.3, so its underside is at local y = 0.3 - 0.3 = 0, and a car lying on its
// body has its origin at floor level. The "visual" path starts from the car, not from the wheel.
const char* kCar = R"({
  "name": "Car", "position": [0, 0.6, 0], "tag": "Car",
  "components": [
    {"type": "Rigidbody", "mass": 1000, "centerOfMass": [0, -0.3, 0], "angularDrag": 0.5},
    {"type": "BoxCollider", "size": [1.8, 0.6, 4], "center": [0, 0.3, 0]},
    {"type": "WheeledVehicle", "topSpeed": 28}
  ],
  "children": [
    {"name": "FL", "position": [-0.8, -0.2, 1.4],
     "components": [{"type": "VehicleWheel", "steered": true, "driven": false}]},
    {"name": "FR", "position": [0.8, -0.2, 1.4],
     "components": [{"type": "VehicleWheel", "steered": true, "driven": false}]},
    {"name": "RL", "position": [-0.8, -0.2, -1.4],
     "components": [{"type": "VehicleWheel", "handbrake": true, "visual": "RL/Rim"}],
     "children": [{"name": "Rim"}]},
    {"name": "RR", "position": [0.8, -0.2, -1.4],
     "components": [{"type": "VehicleWheel", "handbrake": true}]}
  ]
})";

class Vehicles : public PhysicsTest {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so tests can use `car` without
    // checking it for null.
    void SetUp() override {
        Floor(1000);
        ASSERT_TRUE(world.Templates().AddFromJson("Car", kCar));
        car = world.InstantiateTemplate("Car");
        ASSERT_NE(car, nullptr);
        kit = car->GetComponent<WheeledVehicle>();
        body = car->GetComponent<Rigidbody>();
        Steps(50);  // settle on the suspension
    }
    // Sets accelerator, brake and steering again before each step, but leaves the emergency brake
    // alone, so a value given to SetEbrake earlier stays in force while this runs.
    void Drive(float accel, float brake, float steer, int steps) {
        for (int i = 0; i < steps; ++i) {
            kit->SetAccel(accel);
            kit->SetBrake(brake);
            kit->SetSteer(steer);
            Steps(1);
        }
    }
    Entity* car = nullptr;
    WheeledVehicle* kit = nullptr;
    Rigidbody* body = nullptr;
};

TEST_F(Vehicles, RestsOnItsSuspension) {
    EXPECT_EQ(kit->Wheels().size(), 4u);
    for (VehicleWheel* w : kit->Wheels()) EXPECT_TRUE(w->IsGrounded());
    // The car starts at 0.6 and would lie at 0 without suspension. Ending between 0.4 and 0.6
    // means the springs have given a little and still carry it.
    float y = car->GetTransform().Position().y;
    EXPECT_GT(y, 0.4f);
    EXPECT_LT(y, 0.6f);
    EXPECT_LT(kit->Speed(), 0.05f);
}

TEST_F(Vehicles, AcceleratesToItsTopSpeedAndBrakesToAStop) {
    float previous = 0;
    // Each pass drives 50 steps, one simulated second. The limit is checked after every pass, so
    // an overshoot that later settles back to 28 would still fail.
    for (int second = 0; second < 15; ++second) {
        Drive(1, 0, 0, 50);
        EXPECT_LE(kit->Speed(), 28.3f);
        if (second < 3) {
            EXPECT_GT(kit->Speed(), previous + 1);  // it picks up speed at once
        }
        previous = kit->Speed();
    }
    EXPECT_NEAR(kit->Speed(), 28, 0.5f);
    EXPECT_NEAR(kit->ForwardSpeed(), kit->Speed(), 0.1f);
    EXPECT_NEAR(kit->SqrSpeed(), kit->Speed() * kit->Speed(), 0.5f);
    EXPECT_GT(kit->CurrentGear(), 1);
    EXPECT_NEAR(car->GetTransform().Position().x, 0, 0.5f);  // straight on

    float start = car->GetTransform().Position().z;
    int steps = 0;
    // Braking goes one step at a time and ends just above zero, because a brake held at rest puts
    // the car into reverse. The cap of 400 steps keeps a car that never stops from hanging the
    // test.
    while (kit->ForwardSpeed() > 0.2f && steps < 400) {
        Drive(0, 1, 0, 1);
        ++steps;
    }
    EXPECT_LT(steps, 400);
    // From v = 28, stopping within 60 units needs an average deceleration of at least 28 * 28 / (2
    // * 60), about 6.5. The lower bound of 5 rejects a car that stops almost on the spot.
    float braking = car->GetTransform().Position().z - start;
    EXPECT_GT(braking, 5);
    EXPECT_LT(braking, 60);
    // Released, with the emergency brake the input controller applies when idle, it stays put.
    kit->SetEbrake(0.63181f);
    Drive(0, 0, 0, 100);
    EXPECT_LT(kit->Speed(), 0.2f);
}

// The brake input doubles as reverse once the car stands still. Reverse shows as a negative
// forward speed and gear -1, and has its own limit, `reverseTopSpeed`, checked with 0.3 of slack.
TEST_F(Vehicles, HoldingTheBrakeAtRestReverses) {
    Drive(0, 1, 0, 150);
    EXPECT_LT(kit->ForwardSpeed(), -1);
    EXPECT_EQ(kit->CurrentGear(), -1);
    EXPECT_GE(kit->ForwardSpeed(), -kit->reverseTopSpeed - 0.3f);
}

TEST_F(Vehicles, PositiveSteeringTurnsRight) {
    // Yaw in degrees, 0 along +z and growing towards +x: a forward of (1, 0, 0) gives 90. The
    // result wraps at 180, so comparing two headings works only while the turns stay below half a
    // circle.
    auto heading = [&] {
        Vec3 f = car->GetTransform().Forward();
        return std::atan2(f.x, f.z) * Math::Rad2Deg;
    };
    Drive(0.5f, 0, 0, 50);
    Drive(0.3f, 0, 1, 100);
    EXPECT_GT(car->GetTransform().Position().x, 0.5f);
    float right = heading();
    EXPECT_GT(right, 10);
    // Left lock is held twice as long as right lock, which leaves time to cancel the right-hand
    // turn before the new heading is compared.
    Drive(0.3f, 0, -1, 200);
    EXPECT_LT(heading(), right - 10);
}

// Out-of-range pedals are cut to 0..1: 2 reads back as 1, and -1 as 0. Steering keeps its sign, so
// -0.25 comes back unchanged. These are read before any step; the wheel angles need steps, and
// full lock then gives 30 degrees in front and exactly 0 at the back.
TEST_F(Vehicles, InputsReadBackClampedAndTheTyreRadiusIsKnown) {
    kit->SetAccel(2);
    kit->SetBrake(-1);
    kit->SetSteer(-0.25f);
    kit->SetEbrake(0.5f);
    EXPECT_EQ(kit->Accel(), 1);
    EXPECT_EQ(kit->Brake(), 0);
    EXPECT_EQ(kit->Steer(), -0.25f);
    EXPECT_EQ(kit->Ebrake(), 0.5f);
    EXPECT_FLOAT_EQ(kit->TyreRadius(), 0.35f);
    kit->SetSteer(1);
    Steps(30);
    VehicleWheel* front = kit->Wheels()[0];
    EXPECT_NEAR(front->SteerAngle(), 30, 0.01f);
    EXPECT_EQ(kit->Wheels()[2]->SteerAngle(), 0);
}

TEST_F(Vehicles, WheelVisualsFollowTheWheels) {
    Transform* rim = car->GetTransform().Find("RL/Rim");
    Drive(1, 0, 0, 100);
    VehicleWheel* rear = kit->Wheels()[2];
    EXPECT_LT(Vec3::Distance(rim->Position(), rear->WorldPosition()), 1e-4f);
    // On a floor at y = 0 a wheel's centre rides one tyre radius up, hence 0.35. For that radius
    // 100 rpm is about 2.2 * 100 / 60 = 3.7 units per second, so the next check needs a wheel that
    // really rolls.
    EXPECT_NEAR(rear->WorldPosition().y, 0.35f, 0.05f);
    EXPECT_GT(rear->Rpm(), 100);
    EXPECT_TRUE(rear->IsGrounded());
    EXPECT_NEAR(rear->ContactPoint().y, 0, 0.01f);
}

TEST_F(Vehicles, SwitchingTheKitOffLeavesKinematicAndGravityAlone) {
    kit->SetSimulationEnabled(false);
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(body->UseGravity());
    Drive(1, 0, 0, 100);
    EXPECT_LT(kit->Speed(), 0.1f);  // no engine
    // Without its wheels it sinks onto its body.
    EXPECT_NEAR(car->GetTransform().Position().y, 0, 0.05f);

    // Kinematic is set by the test itself, so switching the kit back on must leave it as found.
    // The car is then lifted to its starting height, since it was lying on its body with the
    // wheels too low to work.
    body->SetKinematic(true);
    kit->SetSimulationEnabled(true);
    EXPECT_TRUE(body->IsKinematic());
    body->SetKinematic(false);
    car->GetTransform().SetPosition({0, 0.6f, 0});
    Drive(1, 0, 0, 100);
    EXPECT_GT(kit->Speed(), 5);
}

TEST_F(Vehicles, TheOrientationFrameHasItsUpAlongTheCarsForward) {
    Transform* frame = kit->OrientationFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_LT(Vec3::Distance(frame->Up(), car->GetTransform().Forward()), 1e-4f);
    EXPECT_LT(Vec3::Distance(frame->Forward(), car->GetTransform().Up()), 1e-4f);
    // Turning 90 degrees about y takes the car's forward from +z to +x. No step runs before the
    // check, so the frame has to follow the transform directly.
    car->GetTransform().SetEulerAngles({0, 90, 0});
    EXPECT_LT(Vec3::Distance(frame->Up(), Vec3::Right()), 1e-4f);
    // A copy of the car keeps one frame.
    Entity* copy = world.Instantiate(*car);
    int frames = 0;
    for (Transform* child : copy->GetTransform().Children())
        if (child->GetEntity().name == "OrientationFrame") ++frames;
    EXPECT_EQ(frames, 1);
}

}  // namespace
