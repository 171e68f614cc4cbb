// What runs report of vehicles: each client's time in them and the players its car ran over,
// and every vehicle with its kind, template, owner, riders and the seat of each rider.
#include "VehicleRoom.h"
#include "core/DamageReciver2.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheeledVehicle.h"
#include "match/GameController.h"
#include "sim/PlayStats.h"
#include "sim/VehicleReport.h"
#include "vehicles/CarController.h"

using namespace vehtest;

namespace {

class Report : public VehicleRoom {};

// Time and kills are both read from samples taken in a's world. The victim belongs to b, so the
// first damage goes in on b's client, while the car's hit is made on a's.
TEST_F(Report, TheDriversClientCountsItsSecondsInTheCarAndWhomTheCarKilled) {
    Client& a = Join();
    Client& b = Join();
    game::CharacterMotor* driver = Spawn(a, {0, 0, -5});
    game::CharacterMotor* victim = Spawn(b, {0, 0, 5});
    auto* car = Place<game::CarController>(a, kCar, {0, 0.6f, 0});
    game::PlayStats stats;
    // One sample follows each step, so time that passes outside this helper, as in GetIn, is not
    // counted.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            Step();
            In(a, [&] { stats.Sample(static_cast<float>(chartest::kFrame)); });
        }
    };
    frames(5);
    GetIn(a, car);
    // Sixty sampled frames are one second at sixty frames a second; the tolerance of 0.15 allows
    // for nine frames either way.
    frames(60);
    EXPECT_EQ(stats.Counts().vehiclesEntered, 1);
    EXPECT_NEAR(stats.Counts().vehicleSeconds, 1.0, 0.15);
    // Hurt first by the driver's own hand, then finished under the car.
    In(b, [&] {
        // Asks for all but 30 of the victim's hit points and names the driver's view as the
        // source, so the first hurt comes from the same player as the later kill. It must not
        // count as running over.
        victim->GetEntity().GetComponent<game::DamageReciver2>()->Damage(
            victim->playerInfo.hitPoints - 30, driver->View()->ViewId());
    });
    frames(10);
    EXPECT_EQ(stats.Counts().runOverKills, 0);
    In(a, [&] {
        // With the simulation off, a set velocity of 6 along z, towards the victim's side, gives
        // the hit a known speed without any driving. RunInto gets a's own copy of the victim, the
        // one that lives in the car's world.
        car->vp->SetSimulationEnabled(false);
        auto* body = car->GetEntity().GetComponent<engine::Rigidbody>();
        body->SetKinematic(false);
        body->SetVelocity({0, 0, 6});
        car->RunInto(*P(a, victim)->characterController);
    });
    frames(20);
    EXPECT_LE(victim->playerInfo.hitPoints, 0);
    EXPECT_EQ(stats.Counts().runOverKills, 1);
}

TEST_F(Report, EveryClientShowsTheVehicleWithItsOwnerDriverAndPassenger) {
    Client& a = Join();
    Client& b = Join();
    Client& c = Join();
    game::CharacterMotor* driver = Spawn(a, {0, 0, -5});
    game::CharacterMotor* passenger = Spawn(b, {3, 0, -5});
    Spawn(c, {-8, 0, -5});
    In(a, [&] { a.net->SetNickname("Ann"); });
    Step(10);
    // Every client's copy of a character carries its player's name.
    for (auto& cl : clients) {
        P(*cl, driver)->playerInfo.name = "Ann";
        P(*cl, passenger)->playerInfo.name = "Bob";
    }
    // Placed by c, who never gets in, so an owner named Ann can only come from the driver's
    // takeover.
    game::Vehicle* car = Place(c, kCar, {0, 0.6f, 0});
    GetIn(a, car);
    GetIn(b, car);
    for (auto& cl : clients) {
        In(*cl, [&] {
            std::vector<game::VehicleSnapshot> shown = game::VehiclesShown(*cl->world);
            // A failed ASSERT leaves only the lambda, so the remaining clients are still checked;
            // it also guards shown[0] below.
            ASSERT_EQ(shown.size(), 1u);
            const game::VehicleSnapshot& v = shown[0];
            EXPECT_EQ(v.kind, "Car");
            EXPECT_EQ(v.templateName, kCar);
            EXPECT_EQ(v.viewId, car->VehicleView()->ViewId());
            EXPECT_EQ(v.owner, "Ann") << "the driver took it over";
            ASSERT_TRUE(v.driver);
            EXPECT_EQ(*v.driver, "Ann");
            ASSERT_EQ(v.passengers.size(), 1u);
            EXPECT_EQ(v.passengers[0], "Bob");
            EXPECT_EQ(v.hp, 100);
        });
    }
    In(b, [&] {
        auto seat = game::SeatOf(*passenger);
        ASSERT_TRUE(seat);
        EXPECT_FALSE(seat->driver);
        EXPECT_EQ(seat->kind, "Car");
        // The driver belongs to a, so b asks about its own copy; the passenger is b's own object
        // and needs no lookup.
        EXPECT_TRUE(game::SeatOf(*P(b, driver))->driver);
    });
    GetOut(b);
    In(b, [&] { EXPECT_FALSE(game::SeatOf(*passenger)); });
}

}  // namespace
