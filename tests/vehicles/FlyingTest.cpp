// Aeroplanes, helicopters and horses under their riders: the speed cap, the engine buttons,
// the helicopter's hover, climb, tilt and turn, and the horse's turn per frame.
#include <cmath>

#include "VehicleRoom.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/AeroplaneFlightModel.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/AircraftInputControllers.h"
#include "vehicles/HelicopterController.h"
#include "vehicles/HorseController.h"
#include "vehicles/HorseInputController.h"
#include "vehicles/PlaneController.h"

using namespace vehtest;
using engine::Vec3;

namespace {

// The tests fly or ride through the on-screen panels, which Panel() finds in the pilot's world,
// and then read the vehicle's motion after a fixed time. The two helpers differ in who brought the
// helicopter, and so in whose instance they hand back.
class Flying : public VehicleRoom {
protected:
    // `a` flies the helicopter that `b` brought.
    game::HelicopterController* FlyOthersHeli(Client& a, Client& b) {
        Spawn(a, {0, 0, -8});
        Spawn(b, {10, 0, -8});
        auto* heli = Place<game::HelicopterController>(b, kHeli, {0, 20, 0});
        GetIn(a, heli);
        // This is b's instance, which is a copy while a flies. A test that wants the flown
        // helicopter fetches it with V(a, heli).
        return heli;
    }
    // `a` alone in the room, flying a helicopter off the on-screen stick.
    game::HelicopterController* FlyHeli(Client& a) {
        Spawn(a, {0, 0, -8});
        auto* heli = Place<game::HelicopterController>(a, kHeli, {0, 20, 0});
        // The on-screen stick steers; a keyboard would set the stick from its keys every frame.
        In(a, [&] { engine::Input::Get()->touchSupported = true; });
        GetIn(a, heli);
        // Here the pilot also brought the helicopter, so the returned instance is the one that
        // flies and can be read directly.
        return heli;
    }
    template <class T>
    T* Panel(Client& c) {
        // Stays null when the world holds no such panel. Some tests assert on that first, others
        // call straight through the result.
        T* panel = nullptr;
        In(c, [&] { panel = c.world->FindObjectOfType<T>(true); });
        return panel;
    }
};

TEST_F(Flying, AnAeroplaneIsHeldAtItsTopSpeed) {
    Client& a = Join();
    Spawn(a, {0, 0, -8});
    auto* plane = Place<game::PlaneController>(a, kPlane, {0, 50, 0});
    GetIn(a, plane);
    ASSERT_TRUE(plane->PhysicsOn());
    // Without gravity the fall adds nothing to the speed, which leaves the cap as the thing
    // measured.
    plane->rb->SetUseGravity(false);
    plane->rb->SetVelocity({0, 0, 50});
    Step(1);
    // Every step the cap applies before the step moves the body.
    for (int i = 0; i < 5; ++i) {
        // The speed is pushed back to 50 along the current heading and FixedUpdate is called by
        // hand. The velocity is then read with no physics step in between, so each round shows the
        // cap alone bringing 50 down to 45.
        plane->rb->SetVelocity(plane->rb->Velocity().Normalized() * 50);
        plane->FixedUpdate();
        EXPECT_NEAR(plane->rb->Velocity().Magnitude(), 45, 1e-3f);
    }
}

TEST_F(Flying, TheEngineButtonsOpenAndCloseTheThrottleAndLettingGoKeepsIt) {
    Client& a = Join();
    Spawn(a, {0, 0, -8});
    auto* plane = Place<game::PlaneController>(a, kPlane, {0, 0.6f, 0});
    GetIn(a, plane);
    auto* panel = Panel<game::PlaneInputController>(a);
    ASSERT_TRUE(panel && panel->IsEnabled());
    panel->OnEngineUpBtnDown();
    // The button handler sets liftForce at once, with no step needed. It is the direction of
    // change, 1, 0 or -1, while the throttle itself builds up over time.
    EXPECT_EQ(plane->liftForce, 1);
    Seconds(1);
    float opened = plane->aeroplaneMotor->Throttle();
    EXPECT_GT(opened, 0.2f);
    panel->OnEngineUpBtnUp();
    EXPECT_EQ(plane->liftForce, 0);
    Seconds(1);
    // With liftForce at 0 the throttle must hold its value for the whole second, neither springing
    // back nor drifting.
    EXPECT_FLOAT_EQ(plane->aeroplaneMotor->Throttle(), opened);
    panel->OnEngineDownBtnDown();
    EXPECT_EQ(plane->liftForce, -1);
    panel->OnEngineDownBtnUp();
    EXPECT_EQ(plane->liftForce, 0);
}

TEST_F(Flying, AnAbandonedAeroplaneWindsItsThrottleDown) {
    Client& a = Join();
    Spawn(a, {0, 0, -8});
    auto* plane = Place<game::PlaneController>(a, kPlane, {0, 0.6f, 0});
    GetIn(a, plane);
    Panel<game::PlaneInputController>(a)->OnEngineUpBtnDown();
    Seconds(2);
    // The button is let go before the pilot leaves, which puts liftForce at 0. The -1 seen
    // afterwards therefore comes from getting out.
    Panel<game::PlaneInputController>(a)->OnEngineUpBtnUp();
    float opened = plane->aeroplaneMotor->Throttle();
    GetOut(a);
    EXPECT_EQ(plane->liftForce, -1);
    Seconds(1);
    EXPECT_LT(plane->aeroplaneMotor->Throttle(), opened);
}

TEST_F(Flying, AHelicopterHangsStillWithTheEngineButtonsUpAndClimbsWithEngineUp) {
    Client& a = Join();
    Client& b = Join();
    game::HelicopterController* heli = FlyOthersHeli(a, b);
    auto* mine = dynamic_cast<game::HelicopterController*>(V(a, heli));
    ASSERT_TRUE(mine->PhysicsOn());
    float start = mine->GetTransform().Position().y;
    Seconds(2);
    EXPECT_NEAR(mine->GetTransform().Position().y, start, 0.01f) << "neither climbs nor sinks";
    auto* panel = Panel<game::HeliInputController>(a);
    panel->OnEngineUpBtnDown();
    Seconds(1);
    // Engine up climbs at 12 a second, so one second gives start + 12. Half a second of engine
    // down then takes off 6, which leaves start + 6.
    EXPECT_NEAR(mine->GetTransform().Position().y, start + 12, 0.5f);
    panel->OnEngineUpBtnUp();
    panel->OnEngineDownBtnDown();
    Seconds(0.5f);
    EXPECT_NEAR(mine->GetTransform().Position().y, start + 6, 0.5f);
    panel->OnEngineDownBtnUp();
    // The other client sees the helicopter where its pilot flies it.
    Seconds(1);
    EXPECT_NEAR(V(b, heli)->GetTransform().Position().y, mine->GetTransform().Position().y, 0.1f);
}

// One press of the leave button gets the pilot out in the air as on the ground; the empty
// helicopter hangs where he left it.
TEST_F(Flying, OnePressGetsThePilotOutOfAHelicopterInTheAir) {
    Client& a = Join();
    Client& b = Join();
    game::HelicopterController* heli = FlyOthersHeli(a, b);
    auto* panel = Panel<game::HeliInputController>(a);
    panel->OnEngineUpBtnDown();
    Seconds(1);
    panel->OnEngineUpBtnUp();
    auto* mine = dynamic_cast<game::HelicopterController*>(V(a, heli));
    const float height = mine->GetTransform().Position().y;
    // It starts at 20 and a second's climb adds about 12, so 25 proves it is well clear of the
    // ground before the pilot leaves.
    ASSERT_GT(height, 25.0f);
    In(a, [&] { game::CarOrPlayerSwitcher::instance->GetOutFromCar(); });
    // The leave request is made once and the room then gets up to 60 steps for every client to see
    // the pilot out of his seat.
    EXPECT_TRUE(StepUntil([&] { return SeatedEverywhere(a.player, false); }, 60));
    EXPECT_EQ(mine->Driver(), nullptr);
    Seconds(1);
    EXPECT_NEAR(mine->GetTransform().Position().y, height, 0.5f);
}

TEST_F(Flying, FullForwardStickTiltsTheBodyAndFliesAtTwelve) {
    Client& a = Join();
    game::HelicopterController* heli = FlyHeli(a);
    Panel<game::HeliInputController>(a)->SetDelta({0, 1});
    Seconds(1);
    // Exponentially at rate 4 per second: 29 x (1 - e^-4) after one second.
    EXPECT_NEAR(heli->a, 29 * (1 - std::exp(-4.0f)), 0.5f);
    EXPECT_NEAR(heli->heliBody->GetTransform().LocalEulerAngles().x, heli->a, 0.01f);
    EXPECT_NEAR(heli->rb->Velocity().z, 12, 0.05f);
    Panel<game::HeliInputController>(a)->SetDelta({0, -1});
    // At the same rate of 4, two seconds would leave about 28.5 x e^-8, or 0.01 degrees, of the
    // forward tilt, well inside the 0.1 allowed.
    Seconds(2);
    EXPECT_NEAR(heli->rb->Velocity().z, -12, 0.05f);
    EXPECT_NEAR(heli->a, 0, 0.1f) << "pulling back never tilts the body backwards";
}

TEST_F(Flying, FullSideStickTurnsAHundredDegreesASecond) {
    Client& a = Join();
    game::HelicopterController* heli = FlyHeli(a);
    // Half the stick is held, so one second gives 50 degrees, half of the hundred in the test's
    // name.
    Panel<game::HeliInputController>(a)->SetDelta({0.5f, 0});
    Seconds(1);
    EXPECT_NEAR(heli->GetTransform().EulerAngles().y, 50, 1);
}

TEST_F(Flying, AHelicopterWithoutPhysicsIgnoresItsInputs) {
    Client& a = Join();
    Client& b = Join();
    game::HelicopterController* heli = FlyOthersHeli(a, b);
    auto* copy = dynamic_cast<game::HelicopterController*>(V(b, heli));
    // The inputs go straight to b's copy, past the panel, so it is the copy itself that has to
    // ignore them.
    copy->SetDelta({1, 1});
    copy->SetLiftForce(1);
    Vec3 before = copy->GetTransform().Position();
    Seconds(0.5f);
    EXPECT_EQ(copy->a, 0);
    EXPECT_NEAR((copy->GetTransform().Position() - before).Magnitude(), 0, 0.01f);
}

struct HorseTurn {
    const char* name;
    bool accel, brake, left, right;
    float yawPerFrame;  // degrees, + turns right
};

// Built on Flying to reuse Panel(); the horse takes its input from an on-screen panel too.
class Riding : public Flying, public ::testing::WithParamInterface<HorseTurn> {};

TEST_P(Riding, TheHorseTurnsAFixedAnglePerFrame) {
    const HorseTurn& k = GetParam();
    Client& a = Join();
    Spawn(a, {0, 0, -8});
    auto* horse = Place<game::HorseController>(a, kHorse, {0, 0, 0});
    In(a, [&] { engine::Input::Get()->touchSupported = true; });
    GetIn(a, horse);
    auto* panel = Panel<game::HorseInputController>(a);
    ASSERT_TRUE(panel && panel->IsEnabled());
    if (k.accel) panel->OnAccelDown();
    if (k.brake) panel->OnBrakeDown();
    if (k.left) panel->OnLeftDown();
    if (k.right) panel->OnRightDown();
    // One frame lets the pressed buttons take hold before the first heading is read. The ten
    // frames after it are then all turning frames: 10 x 2.1 is 21 degrees.
    Step(1);
    float before = horse->GetTransform().EulerAngles().y;
    Step(10);
    // Euler angles wrap at 360, so a plain subtraction could be a full turn out. DeltaAngle gives
    // the signed short way round: from 0 to 339 is -21.
    float turned = engine::Math::DeltaAngle(before, horse->GetTransform().EulerAngles().y);
    EXPECT_NEAR(turned, 10 * k.yawPerFrame, 0.05f);
}

// The horse turns as fast standing as running, and the sign flips while the brake is held, so
// right then turns it left.
INSTANTIATE_TEST_SUITE_P(
    Controls, Riding,
    ::testing::Values(HorseTurn{"ForwardRight", true, false, false, true, 2.1f},
                      HorseTurn{"ForwardLeft", true, false, true, false, -2.1f},
                      HorseTurn{"StandingRight", false, false, false, true, 2.1f},
                      HorseTurn{"BackingUpRightTurnsLeft", false, true, false, true, -2.1f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Flying, AHorseAtFullThrottleRunsAtItsTopSpeed) {
    Client& a = Join();
    Spawn(a, {0, 0, -8});
    auto* horse = Place<game::HorseController>(a, kHorse, {0, 0, 0});
    In(a, [&] { engine::Input::Get()->touchSupported = true; });
    GetIn(a, horse);
    Panel<game::HorseInputController>(a)->OnAccelDown();
    // The run-up of ten frames keeps the start out of the measurement. The next second is then
    // covered at top speed, 11 units.
    Step(10);
    float z = horse->GetTransform().Position().z;
    Seconds(1);
    EXPECT_NEAR(horse->GetTransform().Position().z - z, 11, 0.3f);
    EXPECT_GT(horse->currentSpeed, game::HorseController::kRunningSpeed);
}

}  // namespace
