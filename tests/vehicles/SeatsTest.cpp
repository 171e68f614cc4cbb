// Getting into and out of vehicles in a room of three: who takes the vehicle over, who rides
// along, how the riders show, and what every client sees of it.
#include "VehicleRoom.h"
#include "core/ISelectable.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/CarController.h"

using namespace vehtest;
using engine::Vec3;

namespace {

class Seats : public VehicleRoom {};

// Three clients give the three roles: a places the car, b drives it and c rides along. The order
// of the two GetIn calls decides the seats, since the first to enter an empty car becomes its
// driver.
TEST_F(Seats, TheDriverTakesTheCarOverAndAPassengerDoesNot) {
    Client& a = Join();
    Client& b = Join();
    Client& c = Join();
    Spawn(a, {-10, 0, 0});
    game::CharacterMotor* driver = Spawn(b, {0, 0, -5});
    game::CharacterMotor* passenger = Spawn(c, {3, 0, -5});
    game::Vehicle* car = Place(a, kCar, {0, 0.6f, 0});
    engine::NetworkView* view = car->VehicleView();
    // Read before anybody gets in, so the later comparison shows that b's ownership is a real
    // change and not how the car started.
    std::int32_t ownerBefore = view->Owner();

    GetIn(b, car);
    for (auto& cl : clients) {
        EXPECT_EQ(On(*cl, car)->VehicleView()->Owner(), b.net->LocalActor())
            << cl->world->Options().name;
        // Each client has a world of its own, so its car must point at its own copy of the driver
        // and not at b's object.
        EXPECT_EQ(V(*cl, car)->myDriver.Get(), P(*cl, driver));
        EXPECT_TRUE(V(*cl, car)->isBusyByPlayer);
    }
    EXPECT_NE(ownerBefore, b.net->LocalActor());

    GetIn(c, car);
    for (auto& cl : clients) {
        EXPECT_EQ(On(*cl, car)->VehicleView()->Owner(), b.net->LocalActor());
        // A passenger rides at the root, not in the driver's seat, and drives nothing.
        EXPECT_EQ(P(*cl, passenger)->GetTransform().Parent(), &V(*cl, car)->GetTransform());
        EXPECT_FALSE(P(*cl, passenger)->IsMainDriver());
        EXPECT_EQ(V(*cl, car)->myDriver.Get(), P(*cl, driver));
    }
}

// The driver's leaving must clear only the driver's seat: on both clients myDriver becomes null
// while the passenger stays parented to the car's root.
TEST_F(Seats, ThePassengerStaysWhenTheDriverLeaves) {
    Client& a = Join();
    Client& b = Join();
    game::CharacterMotor* driver = Spawn(a, {0, 0, -5});
    game::CharacterMotor* passenger = Spawn(b, {3, 0, -5});
    game::Vehicle* car = Place(a, kCar, {0, 0.6f, 0});
    GetIn(a, car);
    GetIn(b, car);
    GetOut(a);
    for (auto& cl : clients) {
        EXPECT_FALSE(P(*cl, driver)->isInCar);
        EXPECT_TRUE(P(*cl, passenger)->isInCar);
        EXPECT_EQ(P(*cl, passenger)->GetTransform().Parent(), &V(*cl, car)->GetTransform());
        EXPECT_EQ(V(*cl, car)->myDriver.Get(), nullptr);
    }
    // The free seat takes the next driver.
    In(a, [&] { EXPECT_TRUE(V(a, car)->AreFreeForSitting()); });
}

// One vehicle kind and the local scale its rider shows while seated. A character on foot has 0.5,
// so 0.1 means shrunk out of sight and 0.5 means left as it was.
struct ScaleCase {
    const char* name;
    const char* vehicle;
    float seatedScale;
};

class RiderScale : public VehicleRoom, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(RiderScale, ClosedVehiclesHideTheirRiderAndLeavingRestoresHalfSize) {
    const ScaleCase& k = GetParam();
    Client& a = Join();
    Client& b = Join();
    game::CharacterMotor* rider = Spawn(a, {0, 0, -6});
    Spawn(b, {10, 0, -6});
    // Placed by b, so the rider enters a vehicle that another client made, and b's world shows
    // whether the scale and the parent reach a client that does not control the rider.
    game::Vehicle* vehicle = Place(b, k.vehicle, {0, 0.6f, 0});
    GetIn(a, vehicle);
    for (auto& cl : clients)
        EXPECT_NEAR(P(*cl, rider)->GetTransform().LocalScale().x, k.seatedScale, 1e-5f)
            << cl->world->Options().name;
    GetOut(a);
    for (auto& cl : clients) {
        EXPECT_NEAR(P(*cl, rider)->GetTransform().LocalScale().x, 0.5f, 1e-5f);
        EXPECT_EQ(P(*cl, rider)->GetTransform().Parent(), nullptr);
    }
    // Out on foot two units above where the vehicle stands.
    engine::Vec3 carAt = V(a, vehicle)->GetTransform().Position();
    // GetOut runs some frames after the rider has left, so the height is compared with a tolerance
    // and not exactly.
    EXPECT_NEAR(rider->GetTransform().Position().y, carAt.y + 2, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RiderScale,
                         ::testing::Values(ScaleCase{"Car", kCar, 0.1f},
                                           ScaleCase{"Helicopter", kHeli, 0.1f},
                                           ScaleCase{"Aeroplane", kPlane, 0.1f},
                                           ScaleCase{"Motorbike", kMoto, 0.5f},
                                           ScaleCase{"Horse", kHorse, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The car is driven off before the third client joins, so a copy left where the car was first
// placed would fail the position check at the end.
TEST_F(Seats, APlayerWhoJoinsLaterSeesTheDriverInTheCarWhereItIs) {
    Client& a = Join();
    Client& b = Join();
    game::CharacterMotor* driver = Spawn(a, {0, 0, -5});
    Spawn(b, {10, 0, -5});
    game::Vehicle* car = Place(b, kCar, {0, 0.6f, 0});
    GetIn(a, car);
    // The key counts as held until its release is queued below; 90 steps are a second and a half
    // of driving.
    In(a, [&] { engine::Input::Get()->QueueKey(engine::KeyCode::W, true); });
    Step(90);
    Client& late = Join();
    Spawn(late, {-10, 0, -5});
    // The new client has to build the car and the driver and then seat him, so it gets up to 120
    // steps, twice what GetIn allows.
    ASSERT_TRUE(StepUntil([&] { return SeatedEverywhere(driver, true); }, 120));
    In(a, [&] { engine::Input::Get()->QueueKey(engine::KeyCode::W, false); });
    In(a, [&] { engine::Input::Get()->QueueKey(engine::KeyCode::Space, true); });
    // Three seconds to come to rest before positions are compared. Moving copies are shown 0.2 s
    // in the past, so at only 1 unit a second the two cars would be 0.2 apart, four times the
    // tolerance.
    Step(180);
    game::CharacterMotor* seen = P(late, driver);
    // Must hold before the lines below, which follow the pointer to the late joiner's car.
    ASSERT_NE(V(late, car), nullptr) << "the late joiner has the car";
    EXPECT_TRUE(seen->IsMainDriver()) << seen->isInCar << " " << (seen->myCar.Get() != nullptr);
    EXPECT_EQ(seen->GetTransform().Parent(), V(late, car)->PlayerPlacePivot.Get());
    EXPECT_NEAR((V(late, car)->GetTransform().Position() - V(a, car)->GetTransform().Position())
                    .Magnitude(),
                0, 0.05f);
}

}  // namespace

namespace {

// Stands in for the sandbox's hold on an object.
class HeldInSandbox : public engine::Component, public game::ISelectable {
    TR_COMPONENT(HeldInSandbox, engine::Component)
public:
    bool held = false;
    // Nothing to reflect: the tests set the hold through Select and Deselect and never load it
    // from a template.
    static void Reflect(engine::TypeBuilder<HeldInSandbox>&) {}
    void Select() override { held = true; }
    // The argument makes no difference here; both overloads lead to the same flag.
    void Select(int) override { held = true; }
    void Deselect() override { held = false; }
    void Deselect(int) override { held = false; }
    bool isSelected() const override { return held; }
};

// No step runs between changing the hold and asking again, so AreFreeForSitting has to look at the
// hold at the time of the call and not at a value kept from an earlier frame.
TEST_F(Seats, AVehicleHeldInTheSandboxIsNotFreeToDrive) {
    Client& a = Join();
    Spawn(a, {0, 0, -5});
    game::Vehicle* car = Place(a, kCar, {0, 0.6f, 0});
    HeldInSandbox* hold = nullptr;
    In(a, [&] { hold = car->GetEntity().AddComponent<HeldInSandbox>(); });
    In(a, [&] { EXPECT_TRUE(car->AreFreeForSitting()); });
    hold->Select();
    In(a, [&] { EXPECT_FALSE(car->AreFreeForSitting()); });
    hold->Deselect();
    In(a, [&] { EXPECT_TRUE(car->AreFreeForSitting()); });
}

}  // namespace

// Stands outside the unnamed namespace, whose members can still be named from the rest of this
// source file.
TR_REGISTER_COMPONENT(HeldInSandbox)

namespace {

// The same call, EnablePhysics(true), is made twice on a selected car, first empty and then
// driven; the driver alone makes the difference between a frozen body and a moving one.
TEST_F(Seats, AHeldSandboxCarStaysFrozenButADrivenOneDrives) {
    Client& a = Join();
    Spawn(a, {0, 0, -5});
    game::Vehicle* car = Place(a, kCar, {0, 0.6f, 0});
    HeldInSandbox* hold = nullptr;
    In(a, [&] { hold = car->GetEntity().AddComponent<HeldInSandbox>(); });
    auto* body = car->GetEntity().GetComponent<engine::Rigidbody>();
    hold->Select();
    In(a, [&] { car->EnablePhysics(true); });
    EXPECT_TRUE(body->IsKinematic()) << "in a player's hands it does not fall or roll";
    // Let go before getting in, because a held car is not free for sitting.
    hold->Deselect();
    GetIn(a, car);
    // The sandbox counts a car with a driver as selected, so nobody grabs it from under him.
    hold->Select();
    In(a, [&] { car->EnablePhysics(true); });
    EXPECT_FALSE(body->IsKinematic()) << "the driver's car still drives";
    EXPECT_TRUE(body->UseGravity());
}

}  // namespace
