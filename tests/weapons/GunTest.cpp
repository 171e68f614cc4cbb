// A gun's magazine, reserve and reload, its muzzles, its spread, and the guns that change how a
// shot is made, in one world whose client owns the gun.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "GunFixture.h"
#include "support/CaseNames.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "weapons/ArmGrenadeLauncher.h"
#include "weapons/BaseBulletScript.h"
#include "weapons/BaseGrenade.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/FlameThrowerGun.h"
#include "weapons/GrenadeGun.h"
#include "weapons/MiniRPG.h"
#include "weapons/PlayerWeaponManager.h"

using namespace engine;
using game::BaseWeaponScript;

namespace weaponstest {
namespace {

// A gun that notes every restart of its firing.
class CountingGun : public game::BaseWeaponScript {
    // ReloadResume builds this gun from JSON by the type name "CountingGun", which is why a class
    // local to the tests is declared and registered as a component.
    TR_COMPONENT(CountingGun, game::BaseWeaponScript)
public:
    int starts = 0;
    // Reflects no fields, so `starts` is not exposed to templates and begins at 0.
    static void Reflect(TypeBuilder<CountingGun>&) {}
    // Counts first and then forwards to the base, so the gun under test still fires as an ordinary
    // BaseWeaponScript would.
    void StartShooting() override {
        ++starts;
        BaseWeaponScript::StartShooting();
    }
};
TR_REGISTER_COMPONENT(CountingGun)

// Positions of the live projectiles of a template, oldest first.
std::vector<Vec3> Shots(World& world, const std::string& templateName) {
    // Looks only at root entities, so a projectile parented to something else would not be found.
    // Inactive copies and copies already marked for destruction are left out. The order of the
    // result is the order of RootEntities, and MuzzleOrder relies on new projectiles coming after
    // the old ones.
    std::vector<Vec3> out;
    for (Entity* e : world.RootEntities())
        if (e->name == templateName + "(Clone)" && e->ActiveInHierarchy() &&
            !e->IsDestroyRequested())
            out.push_back(e->GetTransform().Position());
    return out;
}

constexpr const char* kBullet = "Projectile_SmallBullet";

TEST_F(GunTest, AnEmptyMagazineInTheTemplateIsEndlessAndTheReserveLosesIt) {
    auto* gun = Gun<BaseWeaponScript>(R"({"type": "BaseWeaponScript", "magazineCapacity": 0,
                                           "totalAmmoCount": 120})");
    ASSERT_NE(gun, nullptr);
    // A capacity of 0 in the template is turned into 9999 when the gun starts.
    EXPECT_EQ(gun->magazineCapacity, 9999);
    EXPECT_EQ(gun->ammo, 9999);
    // The start takes a whole magazine out of the total without stopping at zero, so the reserve
    // ends at 120 - 9999 = -9879.
    EXPECT_EQ(gun->totalAmmoCount, 120 - 9999);
    for (int i = 0; i < 30; ++i) gun->PushBullet();
    EXPECT_EQ(gun->ammo, 9999) << "a simple gun spends nothing";
    EXPECT_FALSE(gun->isReloading);
    // The world is not stepped between the shots, so all thirty projectiles are still there to be
    // counted.
    EXPECT_EQ(Shots(world, kBullet).size(), 30u);
}

TEST_F(GunTest, AStartedGunHoldsAFullMagazineAndTheRestInReserve) {
    auto* gun = Gun<BaseWeaponScript>(R"({"type": "BaseWeaponScript", "magazineCapacity": 12,
                                           "totalAmmoCount": 60})");
    EXPECT_EQ(gun->ammo, 12);
    // The first magazine comes out of the total: 60 - 12 leaves 48. Tests below that check the
    // reserve start from this same subtraction.
    EXPECT_EQ(gun->totalAmmoCount, 48);
}

TEST_F(GunTest, AGunThatNeverStartedOnlyClicks) {
    auto* gun = Gun<BaseWeaponScript>(R"({"type": "BaseWeaponScript", "magazineCapacity": 5})");
    // The fixture hands back a gun that has already started, so the unstarted state is put back by
    // hand. The value -1 must stay distinct from 0: a shot at 0 begins a reload, while a shot at
    // -1 does nothing to the magazine.
    gun->ammo = -1;
    gun->PushBullet();
    EXPECT_TRUE(Shots(world, kBullet).empty());
    EXPECT_FALSE(gun->isReloading);
    EXPECT_EQ(gun->ammo, -1);
}

// One firing mode with the number of PushBullet calls to make. The length of `muzzles` is also the
// expected total of projectiles, which differs from `shots` when one call fires several.
struct MuzzleCase {
    const char* shootType;
    int shots;
    std::vector<int> muzzles;  // the muzzle of each projectile, in order
};

class MuzzleOrder : public GunTest, public ::testing::WithParamInterface<MuzzleCase> {};

TEST_P(MuzzleOrder, ProjectilesLeaveFromTheMuzzlesInTurn) {
    const MuzzleCase& c = GetParam();
    auto* gun = Gun<BaseWeaponScript>(std::string(R"({"type": "BaseWeaponScript", "shootType": ")") +
                                      c.shootType + "\", " + kMuzzles + "}");
    // The muzzle positions are noted before the first shot and serve as the reference for where
    // each projectile appeared.
    std::vector<Vec3> muzzle;
    for (const auto& pivot : gun->bulletPivots) muzzle.push_back(pivot->Position());
    std::vector<int> seen;
    for (int shot = 0; shot < c.shots; ++shot) {
        // The projectiles present before the shot are counted so that only the ones added by this
        // call are examined. This works because nothing steps the world, so none of the older ones
        // moves or goes away.
        size_t before = Shots(world, kBullet).size();
        gun->PushBullet();
        std::vector<Vec3> now = Shots(world, kBullet);
        for (size_t i = before; i < now.size(); ++i) {
            // A projectile further than 1e-3 from each of the muzzles keeps the index -1, which no
            // expected list contains, so the comparison below fails.
            int index = -1;
            for (size_t m = 0; m < muzzle.size(); ++m)
                if ((now[i] - muzzle[m]).Magnitude() < 1e-3f) index = static_cast<int>(m);
            seen.push_back(index);
        }
    }
    EXPECT_EQ(seen, c.muzzles) << c.shootType;
    // The gun counts projectiles, not calls: two AllAtOne shots over three muzzles make it 6.
    EXPECT_EQ(gun->shootedBulletsCount, static_cast<int>(c.muzzles.size()));
}

// ByQueue takes one muzzle per call and wraps after the third, so the fourth shot is back at
// muzzle 0. AllAtOne uses the three in order on each call, and SingleOne stays at the first.
INSTANTIATE_TEST_SUITE_P(Guns, MuzzleOrder,
                         ::testing::Values(MuzzleCase{"ByQueue", 5, {0, 1, 2, 0, 1}},
                                           MuzzleCase{"AllAtOne", 2, {0, 1, 2, 0, 1, 2}},
                                           MuzzleCase{"SingleOne", 3, {0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.shootType); });

TEST_F(GunTest, TheOwnersShotsGoAtItsAimPointWithinTheSpread) {
    auto* gun = Gun<BaseWeaponScript>(std::string(R"({"type": "BaseWeaponScript",
        "errorDelta": [10, 20], )") + kMuzzles + "}");
    Vec3 target{6, 4, 30};
    AimOf(gun)->bulletTargetPoint = target;
    Vec3 muzzle = gun->bulletPivots[0]->Position();
    // The exact direction from the first muzzle to the aim point, as angles. Each shot is compared
    // with it to isolate the spread.
    Vec3 aim = Quat::LookRotation(target - muzzle).EulerAngles();
    std::set<int> yaws;
    for (int i = 0; i < 40; ++i) {
        gun->PushBullet();
        ASSERT_TRUE(gun->currentBullet);
        Vec3 e = gun->currentBullet->GetTransform().EulerAngles();
        // Angles wrap at 360, so a plain difference could be off by a full turn. The remainder
        // brings it to the range -180 to 180: 359 against 1 gives -2, not 358.
        auto off = [](float a, float b) { return std::remainder(a - b, 360.0f); };
        // errorDelta holds the full width of the spread, half to each side: 10 allows 5 degrees of
        // pitch either way, and 20 allows 10 degrees of yaw. The extra 0.01 absorbs rounding.
        EXPECT_LE(std::abs(off(e.x, aim.x)), 5.01f);
        EXPECT_LE(std::abs(off(e.y, aim.y)), 10.01f);
        // Yaw offsets are rounded to whole degrees, so within 10 degrees either side at most 21
        // different values can occur. Forty shots must hit more than five of them, which a gun
        // without spread could not do.
        yaws.insert(static_cast<int>(std::round(off(e.y, aim.y))));
        EXPECT_TRUE(gun->currentBullet->isOriginal);
        EXPECT_EQ(gun->currentBullet->parentViewID, gun->parentViewID());
    }
    EXPECT_GT(yaws.size(), 5u) << "the spread scatters the shots";
}

TEST_F(GunTest, ASimpleShotGoesStraightAlongItsMuzzle) {
    auto* gun = Gun<BaseWeaponScript>(std::string(R"({"type": "BaseWeaponScript",
        "errorDelta": [10, 20], )") + kMuzzles + "}");
    // The aim point is put far to the side and the gun has a spread, so a simple shot that used
    // either of them would not line up with its muzzle.
    AimOf(gun)->bulletTargetPoint = {50, 0, 0};
    // The argument picks the muzzle by index, whatever the firing mode would have chosen.
    gun->PushSimpleBullet(2);
    ASSERT_TRUE(gun->currentBullet);
    EXPECT_LT((gun->currentBullet->GetTransform().Forward() - gun->bulletPivots[2]->Forward())
                  .Magnitude(),
              1e-4f);
    EXPECT_LT((gun->currentBullet->GetTransform().Position() - gun->bulletPivots[2]->Position())
                  .Magnitude(),
              1e-4f);
}

TEST_F(GunTest, AnAmmunitionPickupFillsTheMagazineEvenAboveItsCapacity) {
    auto* gun = Gun<BaseWeaponScript>(R"({"type": "BaseWeaponScript", "magazineCapacity": 10,
                                           "totalAmmoCount": 30})");
    EXPECT_TRUE(gun->OnFindAmmo());
    // The gun started with 10 loaded and 20 in reserve. The pickup adds 6 rounds straight to the
    // magazine, with no clamp at the capacity of 10.
    EXPECT_EQ(gun->ammo, 16);
    EXPECT_EQ(gun->totalAmmoCount, 20) << "the reserve is untouched";
    gun->Reload();
    EXPECT_TRUE(gun->isReloading) << "a fuller magazine than its capacity still reloads";
}

TEST_F(GunTest, PickingUpAGunAlreadyHeldAddsAMagazineToTheReserve) {
    // All 8 rounds go into the magazine at the start, so the reserve is 0 before the first pickup.
    auto* gun = Gun<BaseWeaponScript>(R"({"type": "BaseWeaponScript", "magazineCapacity": 8,
                                           "totalAmmoCount": 8})");
    gun->ammo = 3;
    gun->OnFindPickupGun();
    EXPECT_EQ(gun->ammo, 3) << "a gun in hand keeps its magazine";
    EXPECT_EQ(gun->totalAmmoCount, 8);
    // Whether the gun's entity is active decides where the pickup goes. Inactive, the magazine
    // goes from 3 to 8 and the reserve ends at the same 8 as before.
    gun->GetEntity().SetActive(false);
    gun->OnFindPickupGun();
    EXPECT_EQ(gun->ammo, 8) << "a put-away gun is refilled";
    EXPECT_EQ(gun->totalAmmoCount, 8);
}

TEST_F(GunTest, AReloadDroppedByAWeaponSwitchMovesNoRounds) {
    auto* gun = Gun<game::MiniRPG>(R"({"type": "MiniRPG", "magazineCapacity": 2,
                                        "totalAmmoCount": 6})");
    // The start left 2 loaded and 4 in reserve. Emptying the magazine makes the next shot begin a
    // reload instead of firing.
    gun->ammo = 0;
    gun->PushBullet();
    ASSERT_TRUE(gun->isReloading);
    // Switching the entity off and on stands for changing weapons. The rounds move only when a
    // reload finishes, so the dropped one leaves the magazine at 0 and the reserve at 4.
    gun->GetEntity().SetActive(false);
    gun->GetEntity().SetActive(true);
    EXPECT_FALSE(gun->isReloading);
    EXPECT_EQ(gun->ammo, 0);
    EXPECT_EQ(gun->totalAmmoCount, 4);
}

// `what` becomes the name of the test case, and `restarts` is how often StartShooting must have
// run by the end.
struct ResumeCase {
    const char* what;
    bool attacking;
    bool resume;
    int restarts;
};

class ReloadResume : public GunTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ReloadResume, TheEndOfAReloadFiresOnOnlyWhileTheTriggerIsHeldAndTheGunWantsIt) {
    const ResumeCase& c = GetParam();
    auto* gun = Gun<CountingGun>(std::string(R"({"type": "CountingGun", "magazineCapacity": 5,
        "totalAmmoCount": 15, "continueSootAfterReload": )") + (c.resume ? "true" : "false") +
                                 "}");
    // The gun looks to its holder for whether the trigger is held, so the flag is set on the
    // TestHolder above it and not on the gun.
    gun->GetEntity().GetComponentInParent<TestHolder>()->attacking = c.attacking;
    gun->ammo = 0;
    gun->PushBullet();
    ASSERT_TRUE(gun->isReloading);
    // The end of the reload is called directly, so the test does not depend on how long a reload
    // lasts.
    gun->OnReloadFinished();
    EXPECT_FALSE(gun->isReloading);
    EXPECT_EQ(gun->ammo, 5);
    // An absolute count, so it also shows that neither the setup nor the beginning of the reload
    // calls StartShooting.
    EXPECT_EQ(gun->starts, c.restarts);
}

INSTANTIATE_TEST_SUITE_P(Guns, ReloadResume,
                         ::testing::Values(ResumeCase{"held and the gun wants it", true, true, 1},
                                           ResumeCase{"held but the gun does not", true, false, 0},
                                           ResumeCase{"let go", false, true, 0}),
                         testsupport::NamedByWhat<ResumeCase>);

TEST_F(GunTest, TheFlameBurnsWhatIsWithinReachOnEveryShotAndSpendsNothing) {
    auto* gun = Gun<game::FlameThrowerGun>(R"({"type": "FlameThrowerGun", "bulletDamage": 3,
                                                "magazineCapacity": 10, "totalAmmoCount": 10})");
    TestVictim* near = Victim({0, 1, 3}, {1, 1, 1}, "Untagged", 7);
    // The scene is stepped after each change to its colliders and before the next shot.
    Step();
    gun->PushBullet();
    gun->PushBullet();
    // Each shot deals the gun's bulletDamage of 3, credited to the view that owns the gun.
    EXPECT_EQ(near->hits, (std::vector<Hit>{{3, gun->parentViewID()}, {3, gun->parentViewID()}}));
    EXPECT_EQ(gun->ammo, 10);
    // A trigger volume in between, like the pickup sphere around a character, shields nothing.
    Entity* sphere = Box({0, 1, 2}, {1.5f, 1.5f, 0.5f});
    sphere->GetComponent<BoxCollider>()->SetTrigger(true);
    Step();
    gun->PushBullet();
    EXPECT_EQ(near->hits.size(), 3u);
    // The victim moves from 3 to 7 ahead, out of reach, so the count must stay at the 3 hits it
    // already had.
    near->GetEntity().GetTransform().SetPosition({0, 1, 7});
    Step();
    gun->PushBullet();
    EXPECT_EQ(near->hits.size(), 3u) << "beyond its reach of 5";
}

struct ThrowCase {
    const char* gun;
    float strength;
    bool explodeOnContact;
    int stops;  // the holder's trigger let go after the shot
};

class ThrowStrength : public GunTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(ThrowStrength, GrenadeLaunchersThrowAtTheirStrength) {
    const ThrowCase& c = GetParam();
    // SyncShootGun is the common base through which both launchers are handled; the concrete class
    // comes from the "type" spliced into the JSON.
    auto* gun = Gun<game::SyncShootGun>(std::string(R"({"type": ")") + c.gun +
                                        R"(", "bulletType": "Grenade", "magazineCapacity": 2,
        "totalAmmoCount": 4, )" + kMuzzles + "}");
    auto* holder = gun->GetEntity().GetComponentInParent<TestHolder>();
    gun->PushBullet();
    // A synchronised throw passes through the holder, which records the strength it was given.
    // Exactly one entry means one shot made one throw.
    EXPECT_EQ(holder->throwStrengths, std::vector<float>{c.strength});
    EXPECT_EQ(gun->ammo, 1);
    EXPECT_EQ(holder->stops, c.stops);
    std::vector<Vec3> thrown = Shots(world, "Projectile_Grenade");
    ASSERT_EQ(thrown.size(), 1u);
    auto* grenade = world.RootEntities().back()->GetComponent<game::BaseGrenade>();
    // The grenade is picked by the name of its copy. The check above that exactly one was thrown
    // makes this match unambiguous.
    for (Entity* e : world.RootEntities())
        if (e->name == "Projectile_Grenade(Clone)") grenade = e->GetComponent<game::BaseGrenade>();
    ASSERT_NE(grenade, nullptr);
    EXPECT_EQ(grenade->explodeOnContact, c.explodeOnContact);
    // The pool leaves this link empty on a new grenade, as PoolTest shows, so it has to be set on
    // the way through the gun and its holder.
    EXPECT_EQ(grenade->parentNetworkView.Get(), gun->parentNetworkView.Get());
}

// The arm launcher also lets go of the holder's trigger after its throw, hence the one stop;
// GrenadeGun leaves the trigger alone.
INSTANTIATE_TEST_SUITE_P(Guns, ThrowStrength,
                         ::testing::Values(ThrowCase{"GrenadeGun", 40, true, 0},
                                           ThrowCase{"ArmGrenadeLauncher", 5, false, 1}),
                         [](const auto& info) { return std::string(info.param.gun); });

TEST_F(GunTest, AnEmptySynchronisedGunReloadsFromAShortReserveThenOnlyClicks) {
    auto* gun = Gun<game::MiniRPG>(R"({"type": "MiniRPG", "bulletType": "Missile1",
                                        "magazineCapacity": 3, "totalAmmoCount": 5})");
    ASSERT_EQ(gun->totalAmmoCount, 2);
    for (int i = 0; i < 3; ++i) gun->PushBullet();
    EXPECT_EQ(gun->ammo, 0);
    EXPECT_EQ(Shots(world, "Projectile_Missile1").size(), 3u);
    // The fourth pull finds the magazine at 0 and begins a reload without firing.
    gun->PushBullet();
    EXPECT_TRUE(gun->isReloading);
    gun->OnReloadFinished();
    EXPECT_EQ(gun->ammo, 2) << "the magazine holds just what the reserve had";
    EXPECT_EQ(gun->totalAmmoCount, 0);
    // Of these three pulls the first two fire the last 2 rounds. The third finds both magazine and
    // reserve at 0, so it starts no reload and only logs. That makes 3 + 2 = 5 missiles in all.
    gun->PushBullet();
    gun->PushBullet();
    gun->PushBullet();
    EXPECT_FALSE(gun->isReloading) << "nothing left to reload";
    EXPECT_EQ(gun->ammo, 0);
    EXPECT_EQ(Shots(world, "Projectile_Missile1").size(), 5u);
    bool logged = false;
    for (const auto& line : world.Logs().Lines()) logged |= line.text == "totalAmmoCount = 0";
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace weaponstest
