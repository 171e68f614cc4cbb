// The aeroplane flight model, and the debug lines the renderer collects.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/debug/DebugDraw.h"
#include "engine/physics/AeroplaneFlightModel.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class Flight : public PhysicsTest {
protected:
    void SetUp() override {
        // The ground reaches 500 units each way, because the plane flies past z = 200 and its
        // altitude is still read there.
        Floor(500);
        plane = Crate("Plane", {0, 100, 0}, {6, 1, 5}, 200);
        plane->GetComponent<Rigidbody>()->SetAngularDrag(2);
        model = plane->AddComponent<AeroplaneFlightModel>();
    }
    // Repeats the same input before every physics step, as a pilot's controls would. The third
    // argument of Move stays 0.
    void Fly(float roll, float pitch, float throttle, int steps, bool brakes = false) {
        for (int i = 0; i < steps; ++i) {
            model->Move(roll, pitch, 0, throttle, brakes);
            Steps(1);
        }
    }
    Entity* plane = nullptr;
    AeroplaneFlightModel* model = nullptr;
};

TEST_F(Flight, TheThrottleWindsUpAndDownAtItsRate) {
    // A kinematic body keeps the plane in place while the throttle still follows its input.
    plane->GetComponent<Rigidbody>()->SetKinematic(true);
    Fly(0, 0, 1, 100);  // two seconds
    // Full input for 2 s gives 0.6, a rate of 0.3 per second. Zero input then holds the value.
    // Full negative input for 4 s would take off 1.2, so the result shows that the throttle stops
    // at 0.
    EXPECT_NEAR(model->Throttle(), 0.6f, 0.01f);
    Fly(0, 0, 0, 50);
    EXPECT_NEAR(model->Throttle(), 0.6f, 0.01f);
    Fly(0, 0, -1, 200);
    EXPECT_EQ(model->Throttle(), 0);
    // A kinematic aeroplane (a remote copy) is not moved.
    EXPECT_EQ(plane->GetTransform().Position(), Vec3(0, 100, 0));
}

TEST_F(Flight, ThrustAndLiftCarryItAlong) {
    auto* body = plane->GetComponent<Rigidbody>();
    // Setting the throttle directly skips the slow wind-up.
    model->SetThrottle(1);
    body->SetVelocity({0, 0, 40});
    Fly(0, 0, 0, 250);  // five seconds hands off
    EXPECT_GT(model->ForwardSpeed(), 40);
    // Five seconds at the starting speed of 40 make exactly 200, so passing it means that thrust
    // at least made up for drag.
    EXPECT_GT(plane->GetTransform().Position().z, 200);
    // Lift holds it up against gravity; without it, it would have dropped 120 units.
    EXPECT_GT(model->Altitude(), 80);
    EXPECT_LT(std::fabs(model->RollAngle()), 5);
    // Air brakes slow it.
    float before = model->ForwardSpeed();
    model->SetThrottle(0);
    Fly(0, 0, 0, 100, true);
    EXPECT_LT(model->ForwardSpeed(), before - 10);
    EXPECT_TRUE(model->AirBrakes());
}

TEST_F(Flight, RollBanksRightAndPitchLowersTheNose) {
    auto* body = plane->GetComponent<Rigidbody>();
    model->SetThrottle(1);
    body->SetVelocity({0, 0, 40});
    Fly(1, 0, 0, 25);
    EXPECT_GT(model->RollAngle(), 10);
    EXPECT_EQ(model->RollInput(), 1);
    Fly(0, 0, 0, 200);  // it levels itself and turns the way it banked
    EXPECT_LT(std::fabs(model->RollAngle()), 10);
    // A positive x means the nose has swung to the right, although the roll input has been zero
    // since the first half second.
    EXPECT_GT(plane->GetTransform().Forward().x, 0.1f);
    Fly(0, 1, 0, 25);
    EXPECT_LT(model->PitchAngle(), -5);
}

TEST_F(Flight, AltitudeIsTheHeightAboveTheGround) {
    EXPECT_NEAR(model->Altitude(), 100, 0.01f);
    Box("Hill", {0, 20, 0}, {10, 40, 10});
    // The hill's top is at 20 + 20 = 40, which leaves 60 under the plane. No step is run in
    // between, so a new collider counts at once, and the plane's own box does not.
    EXPECT_NEAR(model->Altitude(), 60, 0.01f);
}

class DebugLines : public PhysicsTest {};

TEST_F(DebugLines, CastsAndCollidersShowWhenAsked) {
    Box("Wall", {0, 0, 10}, {4, 4, 1});
    DebugDraw* draw = DebugDraw::Of(world);
    ASSERT_NE(draw, nullptr);
    Physics::Raycast({0, 0, 0}, {0, 0, 1});
    // The cast made while the flag is off is not kept for later.
    EXPECT_TRUE(draw->Collect().empty());
    draw->showCasts = true;
    Physics::Raycast({0, 0, 0}, {0, 0, 1});
    Physics::Raycast({0, 0, 0}, {0, 1, 0}, nullptr, 5);
    auto lines = draw->Collect();
    ASSERT_EQ(lines.size(), 3u);  // the hit, its normal and the miss
    // The hit line ends at the wall's near face, 10 - 0.5 = 9.5.
    EXPECT_NEAR(lines[0].to.z, 9.5f, 1e-3f);
    EXPECT_EQ(lines[0].color, Color::Red());
    EXPECT_EQ(lines[2].color, Color::Green());
    EXPECT_TRUE(draw->Collect().empty());  // drawn once
    draw->showColliders = true;
    auto outlines = draw->Collect();
    EXPECT_GE(outlines.size(), 12u);  // a box has twelve edges
    // The line lives for 0.5 s, so it is still there after 10 frames and gone after 40. The
    // collider outlines vanish as soon as their flag is off.
    draw->AddLine({0, 0, 0}, {1, 0, 0}, Color::White(), 0.5f);
    world.RunFrames(10);
    draw->showColliders = false;
    EXPECT_EQ(draw->Collect().size(), 1u);
    world.RunFrames(30);
    EXPECT_TRUE(draw->Collect().empty());
}

}  // namespace
