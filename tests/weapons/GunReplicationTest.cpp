// How one player's shots look on another client: a simple gun's copy fires along its own
// muzzle and deals nothing; a synchronised gun's owner sends the exact pose and every client
// makes the same projectile from it.
#include <string>
#include <vector>

#include "GunFixture.h"
#include "core/DamageReciver2.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "weapons/BaseBulletScript.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/FlameThrowerGun.h"
#include "weapons/PlayerWeaponManager.h"

using namespace engine;
using game::BaseBulletScript;
using game::BaseWeaponScript;

namespace weaponstest {
namespace {

// Puts one shooter into the two worlds of a room and compares what a shot does in each. A test
// spawns the shooter, sets the aim, acts on either client inside In, steps where the result has to
// travel, and then checks bullets, victims or counters on both sides. Since there are two worlds,
// projectiles are counted per world by walking its root entities for clones of a template that are
// active and not about to be destroyed. Lists of victims are filled owner first, so index 0 is the
// shooter's client and index 1 the viewer's.
std::vector<Entity*> Live(World& world, const std::string& templateName) {
    std::vector<Entity*> out;
    for (Entity* e : world.RootEntities())
        if (e->name == templateName + "(Clone)" && e->ActiveInHierarchy() &&
            !e->IsDestroyRequested())
            out.push_back(e);
    return out;
}

// Mostly given unit directions, where the distance is close to the angle in radians: 1e-3 means
// practically parallel, and 0.1 is nearly 6 degrees.
float Apart(const Vec3& a, const Vec3& b) {
    return (a - b).Magnitude();
}

TEST_F(GunRoomTest, ASimpleGunsCopyFiresAlongItsMuzzleAndOnlyTheShootersBulletCounts) {
    SpawnShooter(std::string(R"({"type": "BaseWeaponScript", "bulletDamage": 10, )") + kMuzzles +
                 "}");
    BaseWeaponScript* mine = GunOn(owner);
    BaseWeaponScript* copy = GunOn(viewer);
    Vec3 target{8, 3, 25};
    // Both clients' weapon managers hold an aim point; only the owner's is the player's.
    AimOf(mine)->bulletTargetPoint = target;
    // The copy gets the same aim point on purpose. If it used the point, its bullet would turn
    // towards the target and the checks below would fail.
    AimOf(copy)->bulletTargetPoint = target;
    // Both guns are fired by hand here and nothing is stepped, so the bullets are compared exactly
    // as they were made.
    In(owner, [&] { mine->PushBullet(); });
    In(viewer, [&] { copy->PushBullet(); });
    ASSERT_TRUE(mine->currentBullet);
    ASSERT_TRUE(copy->currentBullet);
    const Transform& muzzle = *copy->bulletPivots[0];
    Vec3 toTarget = (target - mine->bulletPivots[0]->Position()).Normalized();
    EXPECT_LT(Apart(mine->currentBullet->GetTransform().Forward(), toTarget), 1e-3f);
    EXPECT_LT(Apart(copy->currentBullet->GetTransform().Forward(), muzzle.Forward()), 1e-3f);
    // This keeps the check before it meaningful: the target has to lie clearly off the muzzle's
    // axis, or aiming at it and firing straight ahead would look the same.
    EXPECT_GT(Apart(copy->currentBullet->GetTransform().Forward(), toTarget), 0.1f);
    EXPECT_TRUE(mine->currentBullet->isOriginal);
    EXPECT_FALSE(copy->currentBullet->isOriginal);
    EXPECT_EQ(mine->currentBullet->parentViewID, shooterViewId);
    EXPECT_EQ(copy->currentBullet->parentViewID, shooterViewId);
}

// The flame shows on every client, but burns only on the shooter's: otherwise each hit would
// count once per client in the room.
TEST_F(GunRoomTest, AFlamethrowersCopyBurnsNothing) {
    SpawnShooter(R"({"type": "FlameThrowerGun", "bulletDamage": 3})");
    std::vector<TestVictim*> victims;
    for (GunClient* c : {&owner, &viewer}) {
        In(*c, [&] {
            BaseWeaponScript* gun = GunOn(*c);
            const Transform& nozzle = gun->GetTransform();
            Entity* box = c->world->CreateEntity("Victim");
            // Each world gets its own box, 3 units ahead of its own nozzle, so both flames have
            // something to burn and a clean viewer's box is no accident of placing.
            box->GetTransform().SetPosition(nozzle.Position() + nozzle.Forward() * 3);
            box->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
            victims.push_back(box->AddComponent<TestVictim>());
            box->AddComponent<game::DamageReciver2>();
        });
    }
    Step();
    In(owner, [&] { GunOn(owner)->PushBullet(); });
    In(viewer, [&] { GunOn(viewer)->PushBullet(); });
    // There is no step after the shots, so the burn is dealt within PushBullet itself.
    EXPECT_EQ(victims[0]->hits, (std::vector<Hit>{{3, shooterViewId}}));
    EXPECT_TRUE(victims[1]->hits.empty());
}

TEST_F(GunRoomTest, ASynchronisedGunMakesTheSameRocketOnEveryClientFromTheOwnersPose) {
    // A wide errorDelta is set so that a spread would show: the rocket is still expected to point
    // exactly at the aim.
    SpawnShooter(std::string(R"({"type": "MiniRPG", "bulletType": "Missile1", "magazineCapacity": 2,
        "totalAmmoCount": 6, "errorDelta": [30, 30], )") +
                 kMuzzles + "}");
    BaseWeaponScript* mine = GunOn(owner);
    BaseWeaponScript* copy = GunOn(viewer);
    AimOf(mine)->bulletTargetPoint = {-5, 6, 40};
    // The copy fires first, before any shot has come from the owner. It must neither spend ammo
    // nor make a rocket, which the ammo of 2 and the single rocket per world confirm.
    In(viewer, [&] { copy->PushBullet(); });
    In(owner, [&] { mine->PushBullet(); });
    EXPECT_EQ(mine->ammo, 1);
    EXPECT_EQ(copy->ammo, 2) << "only the owner spends";
    // The viewer's rocket depends on the owner's shot arriving, so the test waits for it and does
    // not count on a fixed number of frames.
    ASSERT_TRUE(StepUntil([&] {
        return Live(*owner.world, "Projectile_Missile1").size() == 1 &&
               Live(*viewer.world, "Projectile_Missile1").size() == 1;
    }));
    // A few more frames give a second rocket, one caused by the copy's own PushBullet, time to
    // appear.
    Step(3);
    EXPECT_EQ(Live(*viewer.world, "Projectile_Missile1").size(), 1u) << "the copy decides nothing";
    BaseBulletScript* a = mine->currentBullet.Get();
    // The copy's currentBullet was set by the replicated shot, so both guns can be asked for their
    // own version of the same rocket.
    BaseBulletScript* b = copy->currentBullet.Get();
    ASSERT_TRUE(a && b);
    EXPECT_LT(Apart(a->GetTransform().Forward(), b->GetTransform().Forward()), 1e-3f);
    Vec3 aim = (Vec3{-5, 6, 40} - mine->bulletPivots[0]->Position()).Normalized();
    EXPECT_LT(Apart(b->GetTransform().Forward(), aim), 1e-3f) << "the owner's aim, no spread";
    EXPECT_TRUE(a->isOriginal);
    EXPECT_FALSE(b->isOriginal);
    EXPECT_EQ(b->parentViewID, shooterViewId);
}

// A replicated shot carries the gun's damage (its rockets share one projectile kind with guns of
// other strengths), and only the shooter's client may deal it: a hitscan kind on a
// synchronised gun hits once in the room, however many clients replay the shot.
TEST_F(GunRoomTest, ASynchronisedShotHurtsWithTheGunsDamageOnlyOnTheShootersClient) {
    SpawnShooter(std::string(R"({"type": "MiniRPG", "bulletType": "SmallBullet",
        "bulletDamage": 23, "magazineCapacity": 2, "totalAmmoCount": 6, )") +
                 kMuzzles + "}");
    std::vector<TestVictim*> victims;
    for (GunClient* c : {&owner, &viewer}) {
        In(*c, [&] {
            const engine::Transform& muzzle = *GunOn(*c)->bulletPivots[0];
            Entity* box = c->world->CreateEntity("Victim");
            // The box stands 10 units along the muzzle's axis in both worlds, and the owner's aim
            // point below is that same spot. The replayed shot therefore passes through the
            // viewer's box too, and its lack of hits means the damage was withheld.
            box->GetTransform().SetPosition(muzzle.Position() + muzzle.Forward() * 10);
            box->AddComponent<BoxCollider>()->SetSize({2, 2, 1});
            victims.push_back(box->AddComponent<TestVictim>());
            box->AddComponent<game::DamageReciver2>();
        });
    }
    BaseWeaponScript* mine = GunOn(owner);
    AimOf(mine)->bulletTargetPoint =
        mine->bulletPivots[0]->Position() + mine->bulletPivots[0]->Forward() * 10;
    In(owner, [&] { mine->PushBullet(); });
    // The steps cover the way of the shot through the room and the short delay before a hitscan
    // bullet deals its damage.
    Step(10);
    // Comparing the whole list checks the value, the credit and that there was a single hit.
    EXPECT_EQ(victims[0]->hits, (std::vector<Hit>{{23, shooterViewId}}));
    EXPECT_TRUE(victims[1]->hits.empty());
}

TEST_F(GunRoomTest, AReloadIsAnnouncedToEveryClientButNotWhenTheMagazineIsFull) {
    SpawnShooter(R"({"type": "MiniRPG", "bulletType": "Missile1", "magazineCapacity": 2,
        "totalAmmoCount": 6})");
    BaseWeaponScript* mine = GunOn(owner);
    // The magazine starts full at 2 of 2, so this call must change nothing. The steps after it
    // give a wrongly sent announcement time to arrive before the counters are read.
    In(owner, [&] { mine->Reload(); });
    Step(10);
    EXPECT_FALSE(mine->isReloading);
    EXPECT_EQ(HolderOn(owner)->reloadCalls, 0);
    EXPECT_EQ(HolderOn(viewer)->reloadCalls, 0);
    In(owner, [&] {
        mine->PushBullet();
        mine->PushBullet();
        // The first two shots take the magazine from 2 to 0, so the third finds nothing to fire
        // and starts the reload.
        mine->PushBullet();  // empty: reload
    });
    EXPECT_TRUE(mine->isReloading);
    // The owner hears its own announcement as well, so both counters must reach exactly 1.
    ASSERT_TRUE(StepUntil(
        [&] { return HolderOn(owner)->reloadCalls == 1 && HolderOn(viewer)->reloadCalls == 1; }));
}

}  // namespace
}  // namespace weaponstest
