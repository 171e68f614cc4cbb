// Getting into and out of vehicles on every client: who drives, who rides along, what protects
// its riders, and what a player who joins later sees of them.
#include <string>

#include "RoomFixture.h"
#include "TestWeapon.h"
#include "core/DamageReciver2.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "vehicles/Vehicle.h"
#include "weapons/PlayerWeaponManager.h"

using namespace chartest;
using engine::Vec3;

namespace {

// Moves characters in and out of vehicles through the acting client's own world, then waits until
// all clients agree. Callers may pass a vehicle or character pointer from any client's world, as
// the helpers look up the right copy by its view id.
class Seats : public RoomTest {
protected:
    // `c`'s character walks into `car`'s sensor and presses the get-in button.
    void GetIn(Client& c, game::Vehicle* car) {
        game::Vehicle* mine = On(c, car);
        In(c, [&] {
            // The sensed vehicle is set directly, so the character need not stand near it.
            // OnEnterCar must find it already set, and it has to be the copy in this client's own
            // world.
            c.player->triggerdCar = mine;
            c.player->OnEnterCar();
        });
        ASSERT_TRUE(StepUntil([&] {
            for (auto& other : clients)
                if (!CopyOn(*other, c.player)->isInCar) return false;
            return true;
        }, 60));
        // The wait covers only `isInCar`; these frames give parents, scale and the seat's driver
        // time to follow before a test looks at them.
        Step(5);
    }
    void GetOut(Client& c, game::Vehicle* car) {
        In(c, [&] { c.player->OnLeaveCar(On(c, car)); });
        ASSERT_TRUE(StepUntil([&] {
            for (auto& other : clients)
                if (CopyOn(*other, c.player)->isInCar) return false;
            return true;
        }, 60));
        Step(5);
    }
    // The damage is dealt to the copy in `where`, as when that client's player fires, and has to
    // reach the target's owner from there. The gunner supplies just its view id, so its pointer
    // may come from any world.
    void HitFrom(Client& where, game::CharacterMotor* target, game::CharacterMotor* gunner,
                 float damage) {
        game::CharacterMotor* copy = CopyOn(where, target);
        In(where, [&] {
            copy->GetEntity().GetComponent<game::DamageReciver2>()->Damage(
                damage, gunner->View()->ViewId());
        });
    }
};

// The hit is 10 and characters start with 70 hit points, so 70 means the vehicle took the hit and
// 60 means it went through. A scale of 0.5 is the character's normal size, and 0.1 is the shrunken
// rider of a closed vehicle.
struct ShieldCase {
    const char* name;
    game::VehicleType kind;
    float hpAfterHit;
    float riderScale;
};

class Shield : public Seats, public ::testing::WithParamInterface<ShieldCase> {};

TEST_P(Shield, ClosedVehiclesProtectAndHideTheirRiders) {
    const ShieldCase& c = GetParam();
    Client& rider = AddClient();
    Client& shooter = AddClient();
    game::CharacterMotor* mine = Spawn(rider, {0, 0, 0});
    game::CharacterMotor* gunner = Spawn(shooter, {10, 0, 0});
    game::Vehicle* car = SpawnVehicle(rider, c.kind, {3, 0, 0});
    GetIn(rider, car);
    for (auto& cl : clients) {
        game::CharacterMotor* copy = CopyOn(*cl, mine);
        // The only rider gets the driver's place, so it hangs on the seat pivot. Each client is
        // compared with its own copy of the vehicle, since pointers from different worlds never
        // match.
        EXPECT_TRUE(copy->IsMainDriver());
        EXPECT_EQ(copy->GetTransform().Parent(), On(*cl, car)->PlayerPlacePivot.Get());
        EXPECT_NEAR(copy->GetTransform().LocalScale().x, c.riderScale, 1e-5f);
        EXPECT_FALSE(copy->characterController->IsEnabled());
        EXPECT_EQ(copy->HudPivot(), On(*cl, car)->hudPivot.Get());
    }
    EXPECT_EQ(mine->mySittingCarViewId, car->VehicleView()->ViewId());
    HitFrom(shooter, mine, gunner, 10);
    // Half a second lets the hit travel to the owner and back, and gives a hit that should have
    // been stopped time to show.
    Step(30);
    EXPECT_FLOAT_EQ(mine->playerInfo.hitPoints, c.hpAfterHit);
    EXPECT_FLOAT_EQ(CopyOn(shooter, mine)->playerInfo.hitPoints, c.hpAfterHit);
}

// The horse keeps protection and hiding apart: its rider takes no damage but stays at normal size.
// The motorbike does neither.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Shield,
    ::testing::Values(ShieldCase{"Car", game::VehicleType::Car, 70, 0.1f},
                      ShieldCase{"Heli", game::VehicleType::Heli, 70, 0.1f},
                      ShieldCase{"Horse", game::VehicleType::Horse, 70, 0.5f},
                      ShieldCase{"Moto", game::VehicleType::Moto, 60, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Seats, GettingOutPutsTheRiderTwoAboveTheVehicleAtFullScale) {
    Client& rider = AddClient();
    Client& viewer = AddClient();
    game::CharacterMotor* mine = Spawn(rider, {0, 0, 0});
    game::Vehicle* car = SpawnVehicle(rider, game::VehicleType::Car, {3, 0, 4});
    GetIn(rider, car);
    EXPECT_TRUE(car->isBusyByPlayer);
    GetOut(rider, car);
    Vec3 p = mine->GetTransform().Position();
    // The vehicle stands at (3, 0, 4) and the rider came from the origin, so x and z show that the
    // exit point is taken from the vehicle and not from where the rider got in.
    EXPECT_NEAR(p.x, 3, 1e-3f);
    EXPECT_NEAR(p.z, 4, 1e-3f);
    EXPECT_NEAR(p.y, 2, 0.2f) << "two above the vehicle (and falling from there)";
    for (auto& cl : clients) {
        game::CharacterMotor* copy = CopyOn(*cl, mine);
        EXPECT_EQ(copy->GetTransform().Parent(), nullptr);
        EXPECT_NEAR(copy->GetTransform().LocalScale().x, 0.5f, 1e-5f);
        EXPECT_TRUE(copy->characterController->IsEnabled());
        EXPECT_EQ(On(*cl, car)->myDriver.Get(), nullptr);
        // A value of -1 stands for no vehicle, the same as for a character that has never entered
        // one.
        EXPECT_EQ(copy->mySittingCarViewId, -1);
    }
    EXPECT_FALSE(car->isBusyByPlayer);
    (void)viewer;
}

TEST_F(Seats, APassengerGettingOutLeavesTheDriverInTheSeat) {
    Client& driver = AddClient();
    Client& passenger = AddClient();
    game::CharacterMotor* a = Spawn(driver, {0, 0, 0});
    game::CharacterMotor* b = Spawn(passenger, {6, 0, 0});
    game::Vehicle* car = SpawnVehicle(driver, game::VehicleType::Car, {3, 0, 0});
    // The order decides the roles: the first to get in drives, and the second becomes a passenger.
    GetIn(driver, car);
    GetIn(passenger, car);
    for (auto& cl : clients) {
        EXPECT_FALSE(CopyOn(*cl, b)->IsMainDriver()) << "the seat was taken";
        // A passenger is attached to the vehicle itself, not to the seat pivot, which belongs to
        // the driver.
        EXPECT_EQ(CopyOn(*cl, b)->GetTransform().Parent(), &On(*cl, car)->GetTransform());
    }
    // `car` is the copy in the driver's world, so this asks whether the driver's client still owns
    // the vehicle. Its view allows takeover, so a passenger getting in could otherwise have moved
    // the ownership.
    EXPECT_TRUE(car->VehicleView()->IsMine()) << "a passenger takes nothing over";
    GetOut(passenger, car);
    // Leaving may clear the seat only when the one leaving is the driver, and this has to hold on
    // both clients.
    for (auto& cl : clients) {
        game::Vehicle* copy = On(*cl, car);
        EXPECT_EQ(copy->myDriver.Get(), CopyOn(*cl, a)) << cl->world->Options().name;
        EXPECT_TRUE(CopyOn(*cl, a)->isInCar);
        EXPECT_EQ(CopyOn(*cl, a)->GetTransform().Parent(), copy->PlayerPlacePivot.Get());
    }
}

TEST_F(Seats, WithoutASensedVehicleNothingHappens) {
    Client& rider = AddClient();
    game::CharacterMotor* mine = Spawn(rider, {0, 0, 0});
    In(rider, [&] { mine->OnEnterCar(); });
    Step(10);
    EXPECT_FALSE(mine->isInCar);
    EXPECT_EQ(mine->mySittingCarViewId, -1);
    bool logged = false;
    // The message has to be logged below error level, because TearDown fails the test for any
    // error line.
    for (const auto& line : rider.world->Logs().Lines()) logged |= line.text == "No car found.";
    EXPECT_TRUE(logged);
}

// Damage, frags and the weapon change are all finished before the third client connects, so it
// can't have seen them happen and must get the results as current state.
TEST_F(Seats, ALateJoinerSeesAPassengerWithItsHitPointsFragsAndWeapon) {
    Client& driver = AddClient();
    Client& passenger = AddClient();
    game::CharacterMotor* a = Spawn(driver, {0, 0, 0});
    game::CharacterMotor* b = Spawn(passenger, {6, 0, 0});
    game::Vehicle* car = SpawnVehicle(driver, game::VehicleType::Moto, {3, 0, 0});
    GetIn(driver, car);
    GetIn(passenger, car);
    // On the motorbike the passenger can be hurt: 70 - 20.
    HitFrom(driver, b, a, 20);
    In(passenger, [&] {
        b->IncreaseFragsCount();
        b->IncreaseFragsCount();
        b->SelectWeapon("rifle");
    });
    ASSERT_TRUE(StepUntil([&] { return HitPointsEverywhere(b, 50); }, 60));
    Step(10);
    // The weapon change has to have reached the other client before the newcomer is added;
    // otherwise the newcomer might see it as an ordinary live change.
    ASSERT_EQ(CurrentGun(CopyOn(driver, b))->ID(), "rifle");

    Client& late = AddClient();
    game::CharacterMotor* c = Spawn(late, {-6, 0, 0});
    // Spawn waits for the newcomer's own character only, so the older ones may still be missing
    // here, hence the null checks. Being seated is waited for as well, since it may show later
    // than the characters do.
    ASSERT_TRUE(StepUntil([&] {
        game::CharacterMotor* seenB = CopyOn(late, b);
        game::CharacterMotor* seenA = CopyOn(late, a);
        return seenA && seenB && seenA->isInCar && seenB->isInCar;
    }, 120));
    Step(10);
    game::CharacterMotor* seenB = CopyOn(late, b);
    game::CharacterMotor* seenA = CopyOn(late, a);
    game::Vehicle* seenCar = On(late, car);
    EXPECT_FALSE(seenB->IsMainDriver());
    // The newcomer has to learn each rider's role too: the passenger hangs on the vehicle and the
    // driver on the seat pivot, as for the earlier clients.
    EXPECT_EQ(seenB->GetTransform().Parent(), &seenCar->GetTransform());
    EXPECT_FLOAT_EQ(seenB->playerInfo.hitPoints, 50);
    EXPECT_EQ(seenB->FragsCount, 2);
    ASSERT_NE(CurrentGun(seenB), nullptr);
    EXPECT_EQ(CurrentGun(seenB)->ID(), "rifle");
    EXPECT_TRUE(seenA->IsMainDriver());
    EXPECT_EQ(seenCar->myDriver.Get(), seenA);
    EXPECT_EQ(seenA->GetTransform().Parent(), seenCar->PlayerPlacePivot.Get());
    // The driver was never hit, so 70 shows that the passenger's 50 was applied to the right
    // character.
    EXPECT_FLOAT_EQ(seenA->playerInfo.hitPoints, 70);
    // And the earlier players see the newcomer as it is.
    EXPECT_FALSE(CopyOn(driver, c)->isInCar);
}

}  // namespace
