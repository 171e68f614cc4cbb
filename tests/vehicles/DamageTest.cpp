// Hurting vehicles in a room: damage only the owner applies, whole points only, fire once when
// badly hurt, the crash that puts the local driver on foot before the blast, and experience to
// whoever destroyed it.
#include "VehicleRoom.h"
#include "core/DataModel.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"

using namespace vehtest;

namespace {

class Damage : public VehicleRoom {
protected:
    // A hit on `where`'s copy of `v`, credited to `from`.
    void Hit(Client& where, game::Vehicle* v, float damage, game::CharacterMotor* from) {
        In(where, [&] { V(where, v)->ApplyDamage(damage, from ? from->View()->ViewId() : 0); });
        Step(10);
    }
    // A client that has no copy of the vehicle counts as a failure. The points are compared
    // exactly, which works because damage is cut to whole points.
    bool HpEverywhere(game::Vehicle* v, float hp) {
        for (auto& cl : clients)
            if (V(*cl, v) == nullptr || V(*cl, v)->hp() != hp) return false;
        return true;
    }
};

// 9.9 is cut to 9, so 100 goes to 91 on both clients, although the hit was made on a copy that its
// client does not own. 0.7 is cut to 0, and the owner's own hit changes nothing.
TEST_F(Damage, HitsAreCutToWholePointsAndTheOwnerDecidesForEveryone) {
    Client& owner = Join();
    Client& shooter = Join();
    Spawn(owner, {-10, 0, 0});
    game::CharacterMotor* gunner = Spawn(shooter, {10, 0, 0});
    game::Vehicle* car = Place(owner, kCar, {0, 0.6f, 0});
    Hit(shooter, car, 9.9f, gunner);
    EXPECT_TRUE(HpEverywhere(car, 91));
    Hit(owner, car, 0.7f, gunner);
    EXPECT_TRUE(HpEverywhere(car, 91));
}

// The hits walk across the limit: 100 - 69 = 31 does not burn, 30 does, and at 25 there must still
// be just the one fire. Each client has its own fire, hung on the FumePivot of its own copy of the
// car.
TEST_F(Damage, ABadlyHurtVehicleCatchesFireOnceOnEveryClient) {
    Client& owner = Join();
    Client& shooter = Join();
    Spawn(owner, {-10, 0, 0});
    game::CharacterMotor* gunner = Spawn(shooter, {10, 0, 0});
    game::Vehicle* car = Place(owner, kCar, {0, 0.6f, 0});
    Hit(shooter, car, 69, gunner);
    for (auto& cl : clients) EXPECT_EQ(Live(*cl, kFire), 0) << "31 of 100 does not burn yet";
    Hit(shooter, car, 1, gunner);
    for (auto& cl : clients) {
        EXPECT_EQ(Live(*cl, kFire), 1) << cl->world->Options().name;
        game::Vehicle* copy = V(*cl, car);
        ASSERT_TRUE(copy->Fire);
        EXPECT_EQ(copy->Fire->GetTransform().Parent(), copy->FumePivot.Get());
    }
    Hit(shooter, car, 5, gunner);
    for (auto& cl : clients) EXPECT_EQ(Live(*cl, kFire), 1) << "no second fire";
}

TEST_F(Damage, HorsesDoNotBurn) {
    Client& owner = Join();
    Client& shooter = Join();
    Spawn(owner, {-10, 0, 0});
    game::CharacterMotor* gunner = Spawn(shooter, {10, 0, 0});
    game::Vehicle* horse = Place(owner, kHorse, {0, 0, 0});
    // A sixth of its health is left, a smaller share than the 30 of 100 at which a car burns, so
    // only the kind of vehicle can explain the missing fire.
    Hit(shooter, horse, 50, gunner);  // 10 of 60 left
    EXPECT_TRUE(HpEverywhere(horse, 10));
    for (auto& cl : clients) EXPECT_EQ(Live(*cl, kFire), 0);
}

// Driver, shooter and the one who placed the car sit on three different clients, so each step of
// the crash has to cross the room.
TEST_F(Damage, TheCrashPutsTheLocalDriverOnFootBeforeTheBlastAndThenTheCarGoes) {
    Client& driverClient = Join();
    Client& shooter = Join();
    Client& watcher = Join();
    game::CharacterMotor* driver = Spawn(driverClient, {0, 0, -5});
    game::CharacterMotor* gunner = Spawn(shooter, {10, 0, 0});
    Spawn(watcher, {-10, 0, 0});
    game::Vehicle* car = Place(watcher, kCar, {0, 0.6f, 0});
    GetIn(driverClient, car);
    // The id is kept because the car will be gone by the end, and each client is then asked for it
    // by number.
    std::int32_t carId = car->VehicleView()->ViewId();
    // Hit is not used here: it would run ten frames at once and could pass over the very frame in
    // which the blast appears.
    In(shooter, [&] { V(shooter, car)->ApplyDamage(150, gunner->View()->ViewId()); });
    // Frame by frame: the driver is out on its own client before any blast shows there.
    bool blastSeen = false;
    // Stops at the first frame with a blast, or fails after 30 frames without one.
    for (int i = 0; i < 30 && !blastSeen; ++i) {
        Step();
        if (Live(driverClient, kBlast) > 0) {
            blastSeen = true;
            EXPECT_FALSE(driver->isInCar);
            EXPECT_EQ(driver->GetTransform().Parent(), nullptr);
        }
    }
    EXPECT_TRUE(blastSeen);
    EXPECT_TRUE(StepUntil([&] { return SeatedEverywhere(driver, false); }, 30));
    for (auto& cl : clients) EXPECT_NE(cl->net->Find(carId), nullptr) << "the wreck stands a while";
    Seconds(2.9f);
    for (auto& cl : clients) EXPECT_EQ(cl->net->Find(carId), nullptr) << cl->world->Options().name;
}

// The hit is made on the owner's client but credited to the gunner, so the 25 points must reach
// the client of the shooter named in the hit and not the one where it landed. Both totals are read
// beforehand, so only the change counts.
TEST_F(Damage, TheDestroyerGetsTheExperienceOnItsOwnClientOnly) {
    Client& owner = Join();
    Client& shooter = Join();
    game::CharacterMotor* bystander = Spawn(owner, {-10, 0, 0});
    game::CharacterMotor* gunner = Spawn(shooter, {10, 0, 0});
    (void)bystander;
    game::Vehicle* car = Place(owner, kCar, {0, 0.6f, 0});
    int ownerExpBefore = 0, shooterExpBefore = 0;
    In(owner, [&] { ownerExpBefore = game::DataModel::PlayerExp(); });
    In(shooter, [&] { shooterExpBefore = game::DataModel::PlayerExp(); });
    Hit(owner, car, 100, gunner);
    int ownerExp = 0, shooterExp = 0;
    In(owner, [&] { ownerExp = game::DataModel::PlayerExp(); });
    In(shooter, [&] { shooterExp = game::DataModel::PlayerExp(); });
    EXPECT_EQ(shooterExp - shooterExpBefore, 25);
    EXPECT_EQ(ownerExp, ownerExpBefore);
}

TEST_F(Damage, AWreckTakesNoMoreDamage) {
    Client& owner = Join();
    Client& shooter = Join();
    Spawn(owner, {-10, 0, 0});
    game::CharacterMotor* gunner = Spawn(shooter, {10, 0, 0});
    game::Vehicle* car = Place(owner, kCar, {0, 0.6f, 0});
    Hit(shooter, car, 100, gunner);
    EXPECT_TRUE(HpEverywhere(car, 0));
    // The total is taken after the car is destroyed. A further hit must neither push the points
    // below 0 nor pay the reward a second time.
    int shooterExp = 0;
    In(shooter, [&] { shooterExp = game::DataModel::PlayerExp(); });
    Hit(shooter, car, 10, gunner);
    EXPECT_TRUE(HpEverywhere(car, 0));
    In(shooter, [&] { EXPECT_EQ(game::DataModel::PlayerExp(), shooterExp); });
}

}  // namespace
