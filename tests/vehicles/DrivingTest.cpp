// Driving cars in a room: what the keys and buttons feed the wheel kit, what an empty car gets,
// when a car sleeps, what its stream carries, and when it runs somebody over.
#include "VehicleRoom.h"
#include "core/DamageReciver2.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheeledVehicle.h"
#include "netservice/StreamWriter.h"
#include "vehicles/CarCloneAssist.h"
#include "vehicles/CarController.h"
#include "vehicles/CarInputController.h"
#include "vehicles/HelicopterController.h"
#include "vehicles/SmoothMove.h"

using namespace vehtest;
using engine::Vec3;

namespace {

// Each client holds its own instance of a vehicle, so a test names both the client and the
// vehicle: Car(a, car) and Car(b, car) are two objects in two worlds. Code that reaches for
// per-world things such as Input runs inside In(). The tests set inputs through keys, touch
// buttons or plain fields, step the room, then compare what the driver's instance, the wheel kit
// or another client's copy holds.
class Driving : public VehicleRoom {
protected:
    game::CarController* Car(Client& c, game::Vehicle* v) {
        // The cast gives null for a vehicle that is not a CarController, and the tests use the
        // result without a check, so pass in cars only.
        return dynamic_cast<game::CarController*>(V(c, v));
    }
    void Key(Client& c, engine::KeyCode key, bool down) {
        // The key is queued rather than applied on the spot, so step the room before reading its
        // effect. It stays held until it is queued again with false.
        In(c, [&] { engine::Input::Get()->QueueKey(key, down); });
    }
};

TEST_F(Driving, CoastingHoldsTheCarBackAndAnyPedalLetsGo) {
    Client& a = Join();
    Spawn(a, {0, 0, -5});
    game::Vehicle* car = Place(a, kCar, {0, 0.6f, 0});
    GetIn(a, car);
    game::CarController* mine = Car(a, car);
    // No key has been pressed yet, so this is the coasting value. It has to be read before W goes
    // down, because a pedal takes ebrake to 0.
    EXPECT_FLOAT_EQ(mine->ebrake, 0.63181f);
    Key(a, engine::KeyCode::W, true);
    Step(20);
    // More than half is enough here, so the test does not depend on how quickly a held key builds
    // up to the full pedal. The touch buttons in the next test are expected to give exactly 1
    // after two steps.
    EXPECT_GT(mine->accel, 0.5f);
    EXPECT_EQ(mine->ebrake, 0);
    EXPECT_GT(mine->vp->Accel(), 0.5f) << "the driver's inputs reach the kit";
    Key(a, engine::KeyCode::W, false);
    // W is let go and S pressed before the next step, so the brake is measured without any
    // throttle held.
    Key(a, engine::KeyCode::S, true);
    Step(30);
    EXPECT_GT(mine->brake, 0.5f);
    EXPECT_EQ(mine->ebrake, 0);
    Key(a, engine::KeyCode::S, false);
    Key(a, engine::KeyCode::Space, true);
    Step(30);
    EXPECT_EQ(mine->ebrake, 1) << "Space pulls the emergency brake";
}

TEST_F(Driving, TouchButtonsDriveOnATouchScreen) {
    Client& a = Join();
    Spawn(a, {0, 0, -5});
    game::Vehicle* car = Place(a, kCar, {0, 0.6f, 0});
    // Touch support is switched on before the driver gets in, so it is already in place when the
    // panel is looked up and checked.
    In(a, [&] { engine::Input::Get()->touchSupported = true; });
    GetIn(a, car);
    game::CarController* mine = Car(a, car);
    game::CarInputController* panel = nullptr;
    In(a, [&] { panel = game::CarInputController::instance; });
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->IsEnabled());
    panel->OnAccelDown();
    panel->OnLeftDown();
    Step(2);
    EXPECT_EQ(mine->accel, 1);
    EXPECT_EQ(mine->steer, -1);
    EXPECT_EQ(mine->ebrake, 0);
    // Each held button needs its own release: steer goes back from -1 to 0 and accel from 1 to 0,
    // which leaves the brake as the one pedal held.
    panel->OnLeftUp();
    panel->OnAccelUp();
    panel->OnBrakeDown();
    Step(2);
    EXPECT_EQ(mine->steer, 0);
    EXPECT_EQ(mine->accel, 0);
    EXPECT_EQ(mine->brake, 1);
}

TEST_F(Driving, AnEmptyCarIsHeldStillOnItsOwner) {
    Client& a = Join();
    Spawn(a, {0, 0, -5});
    game::Vehicle* car = Place(a, kCar, {0, 0.6f, 0});
    game::CarController* mine = Car(a, car);
    // The pedals are written straight into the car's fields with nobody aboard. After three steps
    // the kit must still show 0 for both, which proves that an empty car does not pass its fields
    // on. The 0.8 emergency brake is also firmer than the 0.63181 of a driver who coasts.
    mine->accel = 1;
    mine->brake = 1;
    Step(3);
    EXPECT_EQ(mine->vp->Accel(), 0);
    EXPECT_EQ(mine->vp->Brake(), 0);
    EXPECT_FLOAT_EQ(mine->vp->Ebrake(), 0.8f);
}

struct SleepCase {
    const char* name;
    const char* vehicle;
    // Checked from both sides: a car with 2 must be awake at 1.6 s and asleep at 2.2 s.
    float startSleep;  // seconds after it starts
    // Checked from both sides as well: a helicopter with 7 must be awake 6.5 s after the rider
    // leaves and asleep at 7.2 s.
    float leaveSleep;  // seconds after its rider leaves
};

// Driving already brings in the test base class, so the parameter comes through
// WithParamInterface. TestWithParam would add a second ::testing::Test base.
class Sleep : public Driving, public ::testing::WithParamInterface<SleepCase> {};

// Client a brings the vehicle and client b rides it. Physics starts on a, moves to b when he gets
// in, and stays b's after he leaves, so the second sleep is timed on b's instance.
TEST_P(Sleep, EmptyVehiclesGoToSleepOnTheirOwnerAndWakeForTheRider) {
    const SleepCase& k = GetParam();
    Client& a = Join();
    Client& b = Join();
    Spawn(a, {-10, 0, -5});
    game::CharacterMotor* rider = Spawn(b, {0, 0, -5});
    (void)rider;
    game::Vehicle* v = Place(a, k.vehicle, {0, 0.6f, 0});
    // The awake checks before the first sleep cover cars alone; for the other kinds the test asks
    // just that they are asleep 0.2 s after startSleep.
    if (v->vehicleType == game::VehicleType::Car) {
        EXPECT_TRUE(V(a, v)->PhysicsOn());
    }
    EXPECT_FALSE(V(b, v)->PhysicsOn()) << "a copy runs no physics";
    Seconds(k.startSleep - 0.4f);
    if (v->vehicleType == game::VehicleType::Car) {
        EXPECT_TRUE(V(a, v)->PhysicsOn());
    }
    Seconds(0.6f);
    EXPECT_FALSE(V(a, v)->PhysicsOn());

    GetIn(b, v);
    EXPECT_TRUE(V(b, v)->PhysicsOn()) << "the rider's client runs it";
    EXPECT_FALSE(V(a, v)->PhysicsOn());
    // Six seconds outlasts every startSleep in the table (2, 3 and 3), so a start timer that
    // ignored the rider would show up here.
    Seconds(6);
    EXPECT_TRUE(V(b, v)->PhysicsOn()) << "no sleep while somebody sits in it";
    GetOut(b);
    Seconds(k.leaveSleep - 0.5f);
    EXPECT_TRUE(V(b, v)->PhysicsOn());
    Seconds(0.7f);
    EXPECT_FALSE(V(b, v)->PhysicsOn());
    EXPECT_FALSE(V(a, v)->PhysicsOn());
}

// The generator turns the name field into the test's suffix. GoogleTest needs these to be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Kinds, Sleep,
                         ::testing::Values(SleepCase{"Car", kCar, 2, 4},
                                           SleepCase{"Helicopter", kHeli, 3, 7},
                                           SleepCase{"Aeroplane", kPlane, 3, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Driving, TheStreamClampsFarPositionsAndStopsTheWheelsOfABrakingCar) {
    Client& a = Join();
    Spawn(a, {0, 0, -5});
    game::Vehicle* car = Place(a, kCar, {0, 0.6f, 0});
    game::CarController* mine = Car(a, car);
    // Positions travel as hundredths in 16 bits. 400 would be 40000 and is held at 32767, 1.234
    // loses its last digit and becomes 123, and -12.5 becomes -1250.
    mine->GetTransform().SetPosition({400, 1.234f, -12.5f});
    std::vector<std::uint8_t> bytes;
    netservice::StreamWriter writer(bytes);
    mine->OnNetworkWrite(writer);
    // Values must be read back in the order they were written: x, y, z, two bytes each.
    netservice::StreamReader reader(bytes);
    EXPECT_EQ(reader.ReadInt16(), 32767);
    EXPECT_EQ(reader.ReadInt16(), 123);
    EXPECT_EQ(reader.ReadInt16(), -1250);
    // Seven 16-bit values and one single byte make 15 bytes. The position takes the first six, so
    // a field added to the stream changes this sum.
    EXPECT_EQ(bytes.size(), 7u * 2 + 1);

    // Braking without throttle streams no speed, so the copies' wheels stand still.
    mine->vp->SetBrake(1);
    // The kit is set directly and read with no step in between, since stepping an empty car puts
    // the kit's pedals back to 0.
    mine->vp->SetAccel(0);
    EXPECT_EQ(mine->StreamedSpeed(), 0);
}

TEST_F(Driving, CopiesFollowTheDriversCarAndSpinTheirWheels) {
    Client& a = Join();
    Client& b = Join();
    Spawn(a, {0, 0, -5});
    Spawn(b, {-10, 0, -5});
    // Client b brings the car but a drives it, so the instance on the bringing client is the one
    // that has to turn into a copy.
    game::Vehicle* car = Place(b, kCar, {0, 0.6f, 0});
    GetIn(a, car);
    Key(a, engine::KeyCode::W, true);
    Step(120);
    game::CarController* driven = Car(a, car);
    game::CarController* copy = Car(b, car);
    EXPECT_GT(driven->GetTransform().Position().z, 2) << "the car drives off";
    EXPECT_TRUE(copy->carCloneAssist->IsEnabled());
    EXPECT_FALSE(driven->carCloneAssist->IsEnabled());
    EXPECT_GT(copy->carCloneAssist->speed, 0);
    // The copy trails the driver's car while it moves, so it is asked for 1 where the driven car
    // must pass 2.
    EXPECT_GT(copy->GetTransform().Position().z, 1);
    // Without its wheel kit the copy rests on the box that stands in for the wheels.
    EXPECT_TRUE(copy->underCollider->IsEnabled());
    EXPECT_FALSE(driven->underCollider->IsEnabled());
    // The copy's front wheels steer as the driver steers.
    Key(a, engine::KeyCode::D, true);
    Step(40);
    float steer = copy->carCloneAssist->steer;
    EXPECT_GT(steer, 0.2f);
    engine::Transform* front = copy->carCloneAssist->FrontWheelBodyes[0].Get();
    ASSERT_TRUE(front);
    // Its axle points where the steering turns it, however far it has rolled.
    Vec3 axle = front->LocalRotation() * Vec3::Right();
    // Rolling turns a wheel about its axle and leaves the axle's direction alone, so the steering
    // angle is all that remains to compare. Full steer is 32 degrees; a steer of 0.5 would put the
    // axle at 16.
    EXPECT_NEAR(Vec3::Angle(axle, engine::Quat::Euler(0, steer * 32, 0) * Vec3::Right()), 0, 0.5f);
    Key(a, engine::KeyCode::D, false);
    Key(a, engine::KeyCode::W, false);
    Key(a, engine::KeyCode::Space, true);
    // With the pedals up and the emergency brake held, both cars have time to stop. The copy's lag
    // is then gone and the two can be compared to within 0.05.
    Step(180);
    EXPECT_NEAR((copy->GetTransform().Position() - driven->GetTransform().Position()).Magnitude(),
                0, 0.05f);
}

struct RunOverCase {
    const char* name;
    // Squared, as the kit reports it: 4.0 stands for a speed of 2, and 3.9 for about 1.975.
    float sqrSpeed;
    // Zero means the victim is unharmed and also that the two colliders must go on colliding.
    float damage;
};

class RunOver : public Driving, public ::testing::WithParamInterface<RunOverCase> {};

TEST_P(RunOver, OnlyAFastCarHurtsAndOnlyOnce) {
    const RunOverCase& k = GetParam();
    Client& a = Join();
    Client& b = Join();
    Spawn(a, {0, 0, -5});
    game::CharacterMotor* victim = Spawn(b, {0, 0, 5});
    game::Vehicle* car = Place(a, kCar, {0, 0.6f, 0});
    GetIn(a, car);
    game::CarController* mine = Car(a, car);
    // RunInto runs in a's world, so it needs a's instance of the victim. The hit points are read
    // from b's own instance, and later on every client.
    game::CharacterMotor* victimHere = P(a, victim);
    float full = victim->playerInfo.hitPoints;
    In(a, [&] {
        // The kit reads the body's own speed while it is off.
        mine->vp->SetSimulationEnabled(false);
        engine::Rigidbody* body = mine->GetEntity().GetComponent<engine::Rigidbody>();
        body->SetKinematic(false);
        body->SetVelocity({0, 0, std::sqrt(k.sqrSpeed)});
        // The square root of 4.0 is 2, which squares back to 4.0, so the FastEnough case sits
        // right on the limit. A failed ASSERT here leaves just the lambda; the rest of the test
        // still runs.
        ASSERT_NEAR(mine->vp->SqrSpeed(), k.sqrSpeed, 1e-5f);
        mine->RunInto(*victimHere->characterController);
        // The second contact must cost nothing more: in the FastEnough case the loss stays 50, not
        // 100.
        mine->RunInto(*victimHere->characterController);
    });
    Step(10);
    EXPECT_TRUE(HitPointsEverywhere(victim, full - k.damage)) << victim->playerInfo.hitPoints;
    In(a, [&] {
        // A hit that hurts also makes the car's main collider ignore the victim, so the car can
        // pass through him. A car that is too slow stays solid to him.
        EXPECT_EQ(engine::Physics::GetIgnoreCollision(*mine->mainCollider,
                                                      *victimHere->characterController),
                  k.damage > 0);
    });
}

INSTANTIATE_TEST_SUITE_P(Speeds, RunOver,
                         ::testing::Values(RunOverCase{"JustTooSlow", 3.9f, 0},
                                           RunOverCase{"FastEnough", 4.0f, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Driving, ACarDoesNotRunOverItsOwnDriversCharacter) {
    Client& a = Join();
    game::CharacterMotor* walker = Spawn(a, {0, 0, 5});
    game::Vehicle* car = Place(a, kCar, {0, 0.6f, 0});
    game::CarController* mine = Car(a, car);
    float full = walker->playerInfo.hitPoints;
    In(a, [&] {
        mine->vp->SetSimulationEnabled(false);
        engine::Rigidbody* body = mine->GetEntity().GetComponent<engine::Rigidbody>();
        body->SetKinematic(false);
        // A speed of 5 is 25 when squared, far above the 4 that hurts in RunOver. So it is not
        // slowness that spares the walker, who belongs to the same client as the car.
        body->SetVelocity({0, 0, 5});
        mine->RunInto(*walker->characterController);
    });
    Step(10);
    EXPECT_TRUE(HitPointsEverywhere(walker, full));
}

}  // namespace

namespace {

// Unlike RunOver, nothing calls RunInto by hand here: the car is driven with W and has to find the
// victim through its own collisions.
TEST_F(Driving, DrivingIntoAnotherPlayerRunsHimOverOnce) {
    Client& a = Join();
    Client& b = Join();
    Spawn(a, {0, 0, -5});
    game::CharacterMotor* victim = Spawn(b, {0, 0, 25});
    game::Vehicle* car = Place(a, kCar, {0, 0.6f, 0});
    float full = victim->playerInfo.hitPoints;
    GetIn(a, car);
    Key(a, engine::KeyCode::W, true);
    Seconds(4);
    // The victim stands at z 25, so passing that mark shows that the hit did not stop the car. It
    // also means the whole contact is over before the damage is counted.
    EXPECT_GT(Car(a, car)->GetTransform().Position().z, 25) << "it drove through";
    EXPECT_TRUE(HitPointsEverywhere(victim, full - 50));
}

}  // namespace

namespace {

// The catalogue's own vehicles that came without a model: each drives off under its driver,
// upright on its wheels, and the other client sees it where the driver is.
class CatalogueCar : public Driving, public ::testing::WithParamInterface<const char*> {};

TEST_P(CatalogueCar, DrivesOffUprightAndItsCopyFollows) {
    Client& a = Join();
    Client& b = Join();
    Spawn(a, {0, 0, -6});
    Spawn(b, {-12, 0, -6});
    game::Vehicle* car = Place(a, GetParam(), {0, 0.2f, 0});
    ASSERT_NE(car, nullptr);
    Seconds(1);  // settles on its wheels
    float rest = Car(a, car)->GetTransform().Position().y;
    EXPECT_LT(rest, 1.5f) << "it stands on the floor";
    GetIn(a, car);
    Key(a, engine::KeyCode::W, true);
    Seconds(3);
    game::CarController* driven = Car(a, car);
    Vec3 at = driven->GetTransform().Position();
    EXPECT_GT(at.z, 3) << "it drives forwards";
    // The y of the turned up vector is the cosine of the tilt, so 0.9 allows a lean of about 25
    // degrees.
    EXPECT_GT((driven->GetTransform().Rotation() * Vec3::Up()).y, 0.9f) << "upright";
    Key(a, engine::KeyCode::W, false);
    Key(a, engine::KeyCode::Space, true);
    Seconds(6);  // the heavy bus needs the longest to come to rest
    EXPECT_NEAR(
        (Car(b, car)->GetTransform().Position() - driven->GetTransform().Position()).Magnitude(), 0,
        0.1f);
}

// Dropping the first four characters turns "Car_Bus" into "Bus", which also removes the underscore
// that GoogleTest does not want in a name. A template added here needs a prefix of the same
// length.
INSTANTIATE_TEST_SUITE_P(Driving, CatalogueCar,
                         ::testing::Values("Car_Bus", "Car_Tractor", "Car_WoodenCart"),
                         [](const auto& info) { return std::string(info.param).substr(4); });

}  // namespace
