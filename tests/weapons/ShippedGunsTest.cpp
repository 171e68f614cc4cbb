// The guns that ship with the game: each loads, starts with its magazine, hangs its muzzles and
// effects where its model is, sits in the shop, and fires what its kind fires.
#include <set>
#include <string>

#include "GunFixture.h"
#include "core/ShopItem.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/TemplateLibrary.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/FlameThrowerGun.h"
#include "weapons/SpawnerGun.h"
#include "weapons/SyncShootGun.h"

using namespace engine;

namespace weaponstest {
namespace {

// One row per gun, shared by the firing test and, for the kGuns table, by the shop test.
struct ShippedGun {
    const char* templateName;
    const char* kind;  // the gun's class
    int animatorIndex;
    int projectilesPerShot;  // made by the owner's shot in this world
};

// A row added here must also satisfy the shop test, which expects a ShopItem on each of these
// templates. The shotgun makes 5 projectiles in one shot, and the flamethrower 0 because it burns
// its victims directly.
const ShippedGun kGuns[] = {
    {"Weapon_Pistol", "BaseWeaponScript", 0, 1},
    {"Weapon_Revolver", "BaseWeaponScript", 0, 1},
    {"Weapon_AssaultRifle", "BaseWeaponScript", 1, 1},
    {"Weapon_MachineGun", "BaseWeaponScript", 2, 1},
    {"Weapon_Shotgun", "BaseWeaponScript", 3, 5},
    {"Weapon_SniperRifle", "BaseWeaponScript", 6, 1},
    {"Weapon_MiniRPG", "MiniRPG", 5, 1},
    {"Weapon_GrenadeGun", "GrenadeGun", 5, 1},
    {"Weapon_ArmGrenadeLauncher", "ArmGrenadeLauncher", 0, 1},
    {"Weapon_FlameThrower", "FlameThrowerGun", 1, 0},
    {"Weapon_SciFiBlaster", "BaseWeaponScript", 0, 1},
    {"Weapon_SciFiPlasmaRifle", "BaseWeaponScript", 1, 1},
    {"Weapon_HotDogGun", "BaseWeaponScript", 3, 1},
    {"Weapon_GravityGun", "SpawnerGun", 1, 1},
    {"Weapon_BottleGun", "GrenadeGun", 5, 1},
    {"Weapon_MolotovLauncher", "ArmGrenadeLauncher", 0, 1},
    {"Weapon_BarrelBombGun", "GrenadeGun", 5, 1},
};

// Mounted on vehicles, outside the shop.
const ShippedGun kVehicleGuns[] = {
    {"VehicleGun_TankCannon", "TankGun", 0, 1},
    {"VehicleGun_TwinCannon", "TankGun", 0, 1},
    {"VehicleGun_MissileTurret", "MissileTurretGun", 0, 1},
    {"VehicleGun_MLRS", "MLRSGun", 0, 1},
};

// Counts live copies of any template at the root, so it needs no knowledge of what a gun fires.
// The gun itself is parented to its owner and is not counted. An effect left at the root by a shot
// would be.
int LiveRootCopies(World& world) {
    int n = 0;
    for (Entity* e : world.RootEntities())
        n += e->name.find("(Clone)") != std::string::npos && e->ActiveInHierarchy() &&
             !e->IsDestroyRequested();
    return n;
}

class ShippedGuns : public WeaponsTest, public ::testing::WithParamInterface<ShippedGun> {};

TEST_P(ShippedGuns, StartAndFireAsTheirKindDoes) {
    const ShippedGun& g = GetParam();
    // The holder's view: the shots are ours; the holder relays the synchronised ones.
    NetworkView* owner = View(77);
    // The holder is added before the gun is created beneath it, so it is already in place when the
    // gun starts.
    owner->GetEntity().AddComponent<TestHolder>();
    InstantiateParams params;
    params.parent = &owner->GetTransform();
    Entity* model = world.InstantiateTemplate(g.templateName, params);
    ASSERT_NE(model, nullptr) << g.templateName;
    // The step lets the gun start; the magazine and the owner's id are checked only after it.
    Step();
    auto* gun = model->GetComponent<game::BaseWeaponScript>();
    ASSERT_NE(gun, nullptr);
    // The component was fetched through the base class, which any derived gun satisfies, so the
    // name of its actual type is compared with the table.
    EXPECT_EQ(gun->GetType().name, std::string(g.kind));
    EXPECT_EQ(gun->weaponIndexForAnimator, g.animatorIndex);
    EXPECT_EQ(gun->parentViewID(), 77);
    EXPECT_GT(gun->ammo, 0);
    EXPECT_EQ(gun->ammo, gun->magazineCapacity);
    ASSERT_FALSE(gun->bulletPivots.empty());
    for (const auto& muzzle : gun->bulletPivots) {
        ASSERT_TRUE(muzzle) << "every muzzle is on the model";
        // Local z is measured in the muzzle's parent, so a muzzle left at its parent's origin
        // fails here.
        EXPECT_GT(muzzle->LocalPosition().z, 0.1f) << "ahead of the grip";
    }
    EXPECT_NE(gun->shootSound.Get(), nullptr);

    // Taken right before the shot, and compared with no step in between, so the difference is what
    // this shot alone created.
    int before = LiveRootCopies(world);
    // A synchronised vehicle gun fires from its own animation's event.
    if (auto* synced = dynamic_cast<game::SyncShootGun*>(gun);
        synced && std::string(g.templateName).rfind("VehicleGun_", 0) == 0)
        synced->PushBulletEvent();
    else
        gun->PushBullet();
    EXPECT_EQ(LiveRootCopies(world) - before, g.projectilesPerShot);
    // A few more frames run so that the fresh projectiles are updated at least once in this world.
    Step(5);
}

// Drops everything up to the first underscore, so "Weapon_Pistol" becomes "Pistol". A name without
// an underscore stays whole, because npos + 1 wraps round to 0.
std::string GunName(const ::testing::TestParamInfo<ShippedGun>& info) {
    std::string name = info.param.templateName;
    return name.substr(name.find('_') + 1);
}

// The two tables run as separate suites, so a vehicle gun and a hand weapon could share a short
// name without a clash.
INSTANTIATE_TEST_SUITE_P(Content, ShippedGuns, ::testing::ValuesIn(kGuns), GunName);
INSTANTIATE_TEST_SUITE_P(Vehicles, ShippedGuns, ::testing::ValuesIn(kVehicleGuns), GunName);

TEST_F(WeaponsTest, TheShippedGunsAreShopItemsAFewOfThemFree) {
    std::set<std::string> ids;
    int free = 0;
    for (const ShippedGun& g : kGuns) {
        // The prototype is read straight from the template library; no copy is made and no gun is
        // started.
        const Entity* prototype = world.Templates().Get(g.templateName);
        ASSERT_NE(prototype, nullptr) << g.templateName;
        const auto* item = prototype->GetComponent<game::ShopItem>();
        ASSERT_NE(item, nullptr) << g.templateName;
        // `second` is false when the id was already in the set, so this fails on the first
        // duplicate id.
        EXPECT_TRUE(ids.insert(item->id).second) << item->id;
        EXPECT_FALSE(item->icon.Name().empty()) << item->id;
        EXPECT_GE(item->openingLevel, 1) << item->id;
        // A free gun must have a price of exactly 0; the others must cost between 100 and 5000.
        if (item->isFreeGood) {
            ++free;
            EXPECT_EQ(item->price, 0) << item->id;
        } else {
            EXPECT_GE(item->price, 100) << item->id;
            EXPECT_LE(item->price, 5000) << item->id;
        }
    }
    // Between two and four of the guns may be free, so marking another one free in its template
    // can break this test.
    EXPECT_GE(free, 2);
    EXPECT_LE(free, 4);
}

TEST_F(WeaponsTest, TheShippedFlamethrowerBurnsAheadOfItsNozzleAndKeepsItsPilotFlame) {
    NetworkView* owner = View(78);
    InstantiateParams params;
    params.parent = &owner->GetTransform();
    Entity* model = world.InstantiateTemplate("Weapon_FlameThrower", params);
    ASSERT_NE(model, nullptr);
    TestVictim* victim = Victim({0, 0, 3}, {1, 2, 1}, "Untagged", 9);
    Step();
    auto* flamer = model->GetComponent<game::FlameThrowerGun>();
    ASSERT_NE(flamer, nullptr);
    // Both particle systems must be wired up in the template, because the checks below read them
    // directly.
    ASSERT_TRUE(flamer->fireFlameAttack && flamer->fireFlameIdle);
    flamer->StartShooting();
    flamer->PushBullet();
    EXPECT_TRUE(flamer->fireFlameAttack->IsPlaying());
    // Exactly one hit of 4, credited to the owner's view 78. StartShooting only begins the firing;
    // the damage comes from PushBullet.
    EXPECT_EQ(victim->hits, (std::vector<Hit>{{4, 78}}));
    flamer->StopShooting();
    // Once the trigger is let go, the idle flame must be burning again.
    EXPECT_TRUE(flamer->fireFlameIdle->IsPlaying());
}

}  // namespace
}  // namespace weaponstest

namespace weaponstest {
namespace {

TEST_F(WeaponsTest, TheGravityGunShootsAPlainBodyOutOfItsMuzzleAtItsAcceleration) {
    NetworkView* owner = View(79);
    InstantiateParams params;
    params.parent = &owner->GetTransform();
    // The gun is turned 90 degrees so that its forward is +x. A ball sent along the world's
    // default +z would then fail the direction check.
    params.rotation = Quat::Euler(0, 90, 0);
    Entity* model = world.InstantiateTemplate("Weapon_GravityGun", params);
    ASSERT_NE(model, nullptr);
    Step();
    auto* gravity = model->GetComponent<game::SpawnerGun>();
    ASSERT_NE(gravity, nullptr);
    gravity->PushBullet();
    Entity* ball = nullptr;
    for (Entity* e : world.RootEntities())
        if (e->name == "GravityBullet_Ball(Clone)") ball = e;
    ASSERT_NE(ball, nullptr);
    // Compared before the next step, while the ball is still where it was made.
    EXPECT_LT((ball->GetTransform().Position() - gravity->bulletPivots[0]->Position()).Magnitude(),
              1e-3f);
    Step();
    Vec3 velocity = ball->GetComponent<Rigidbody>()->Velocity();
    Vec3 forward = gravity->bulletPivots[0]->Forward();
    // The velocity is read one step after the shot. Only its part along the muzzle is compared
    // with `accel`, with a tolerance of 1, so a small sideways or downward drift does not matter.
    EXPECT_NEAR(Vec3::Dot(velocity, forward), gravity->accel, 1.0f);
    EXPECT_GT(forward.x, 0.99f) << "the gun was turned to face +x";
    // The shot also writes this log line, so changing that text breaks the test.
    EXPECT_TRUE(world.Logs().Contains("psht go"));
}

}  // namespace
}  // namespace weaponstest

namespace weaponstest {
namespace {

class GravityGunTest : public WeaponsTest {
protected:
    // Builds the shipped gun under an owner and steps once so that it has started. It returns null
    // when the template cannot be made or has no SpawnerGun, so the tests check the result before
    // using it.
    game::SpawnerGun* GravityGun() {
        NetworkView* owner = View(80);
        InstantiateParams params;
        params.parent = &owner->GetTransform();
        params.position = {0, 50, 0};
        Entity* model = world.InstantiateTemplate("Weapon_GravityGun", params);
        Step();
        return model ? model->GetComponent<game::SpawnerGun>() : nullptr;
    }
    static constexpr const char* kBall = "GravityBullet_Ball";
};

// A room that plays for hours must not fill up with what the gravity gun shot: the gun keeps its
// newest objects up to its cap, the oldest going first.
TEST_F(GravityGunTest, KeepsItsNewestObjectsUpToItsCap) {
    game::SpawnerGun* gun = GravityGun();
    ASSERT_NE(gun, nullptr);
    // The cap comes from the template, and the test needs it to be above 1 for "newest" and
    // "oldest" to mean anything.
    ASSERT_GT(gun->maxSpawned, 1);
    std::vector<Ref<Entity>> shot;
    // Ten shots beyond the cap, so exactly the first ten must be pushed out.
    for (int i = 0; i < gun->maxSpawned + 10; ++i) {
        gun->PushBullet();
        Entity* newest = nullptr;
        // The loop runs to the end and keeps the last match, which is the newest ball because new
        // roots come last.
        for (Entity* e : world.RootEntities())
            if (e->name == std::string(kBall) + "(Clone)" && !e->IsDestroyRequested()) newest = e;
        // The Refs follow each ball without keeping it alive, so they can tell later which ones
        // are gone.
        shot.emplace_back(newest);
        Step();
    }
    EXPECT_EQ(Live(kBall), gun->maxSpawned);
    // The gun's own count must agree with what is really live in the world.
    EXPECT_EQ(gun->SpawnedCount(), gun->maxSpawned);
    for (size_t i = 0; i < 10; ++i) EXPECT_FALSE(shot[i]) << "shot " << i << " is gone";
    for (size_t i = 10; i < shot.size(); ++i) EXPECT_TRUE(shot[i]) << "shot " << i << " stays";
}

TEST_F(GravityGunTest, ItsObjectsGoAfterTheirLifetime) {
    game::SpawnerGun* gun = GravityGun();
    ASSERT_NE(gun, nullptr);
    // No step lies between the three shots, so the balls are the same age and their lifetimes end
    // together.
    for (int i = 0; i < 3; ++i) gun->PushBullet();
    Step();
    ASSERT_EQ(Live(kBall), 3);
    // The two waits bracket the lifetime: still there after 15 seconds, gone after 21.
    StepSeconds(15);
    EXPECT_EQ(Live(kBall), 3) << "they stay a while to be played with";
    StepSeconds(6);
    EXPECT_EQ(Live(kBall), 0);
    // The gun has to forget balls that ended by age as well, or they would go on taking up places
    // under its cap.
    EXPECT_EQ(gun->SpawnedCount(), 0);
}

}  // namespace
}  // namespace weaponstest
