// The weapons pool: pools made at the start, projectiles by kind, hit effects taken from the
// pools and given back after their fixed time.
#include <cctype>
#include <string>

#include "WeaponsFixture.h"
#include "engine/core/Entity.h"
#include "engine/math/Quat.h"
#include "engine/pool/ObjectPool.h"
#include "weapons/BaseGrenade.h"
#include "weapons/GunBullet.h"
#include "weapons/Missile.h"
#include "weapons/RecycleAfteTime.h"

using namespace weaponstest;
using engine::Quat;
using engine::Vec3;
using game::BulletType;

namespace {

// Dereferences the result at once, so the world passed in must already have an ObjectPool.
engine::ObjectPool& Pools(engine::World& w) {
    return *engine::ObjectPool::Of(w);
}

TEST_F(WeaponsTest, StartPreparesThePoolsOfTheFrequentObjects) {
    struct Case {
        const char* name;
        int count;
    } cases[] = {{"Projectile_SmallBullet", 50}, {"Projectile_BigBullet", 5},
                 {"Effect_BloodParticles", 10},  {"Effect_BulletParticles", 10},
                 {"Projectile_Grenade", 3},      {"Projectile_BigBarrelBomb", 1}};
    for (const Case& c : cases) EXPECT_EQ(Pools(world).WaitingCount(c.name), c.count) << c.name;
    // The big explosion gets no pool at the start, unlike the small effects above.
    EXPECT_FALSE(Pools(world).HasPool("Effect_Missile1Explosion"));
    EXPECT_EQ(game::WeaponsPoolManager::instance.Get(), pool);
}

TEST_F(WeaponsTest, ProjectilesAreNewCopiesToldTheirShooterUnlessThrown) {
    game::BaseBulletScript* bullet =
        pool->Shoot(BulletType::SmallBullet, {1, 2, 3}, Quat::Euler(0, 90, 0), 42, true);
    // Null is ruled out before the members are read, since Shoot returns null for a kind without a
    // projectile.
    ASSERT_NE(bullet, nullptr);
    EXPECT_NE(dynamic_cast<game::GunBullet*>(bullet), nullptr);
    EXPECT_EQ(bullet->parentViewID, 42);
    EXPECT_TRUE(bullet->isOriginal);
    // A pool of 50 small bullets is waiting, yet Shoot makes a fresh copy and the pool's count
    // stays at 50.
    EXPECT_FALSE(Pools(world).IsPooled(&bullet->GetEntity()));
    EXPECT_EQ(Pools(world).WaitingCount("Projectile_SmallBullet"), 50);
    // A yaw of 90 degrees turns forward from +z to +x, so the x component must be 1.
    EXPECT_NEAR(bullet->GetTransform().Forward().x, 1, 1e-4f);

    auto* missile =
        pool->CreateBullet<game::Missile>(BulletType::Missile1, {}, Quat::Identity(), 7, false);
    ASSERT_NE(missile, nullptr);
    EXPECT_EQ(missile->parentViewID, 7);
    EXPECT_FALSE(missile->isOriginal);

    auto* grenade =
        pool->CreateBullet<game::BaseGrenade>(BulletType::Grenade, {}, Quat::Identity(), 7, true);
    ASSERT_NE(grenade, nullptr);
    // The shooter's id 7 was passed here as well, but a grenade comes out with no owner link.
    // Whoever throws it has to set the link.
    EXPECT_FALSE(grenade->parentNetworkView);
    EXPECT_EQ(Pools(world).WaitingCount("Projectile_Grenade"), 3);
}

TEST_F(WeaponsTest, EveryKindHasItsProjectileAndAKindOutsideTheTableHasNone) {
    // Kinds 0 to 13 are the whole table. PooledObject is asked for because it is a base shared by
    // all the projectiles, whatever their own class.
    for (int k = 0; k <= 13; ++k) {
        auto* p = pool->CreateBullet<game::PooledObject>(static_cast<BulletType>(k), {0, 50, 0},
                                                         Quat::Identity(), 1, true);
        EXPECT_NE(p, nullptr) << "kind " << k;
    }
    EXPECT_EQ(pool->Shoot(static_cast<BulletType>(14), {}, Quat::Identity(), 1, true), nullptr);
    // A kind inside the table also yields null once its template reference is empty, so callers
    // have to check the result in both cases.
    pool->SciFi02Prefab = engine::TemplateRef();
    EXPECT_EQ(pool->Shoot(BulletType::SciFi02, {}, Quat::Identity(), 1, true), nullptr);
}

// What a hit by one kind of projectile must show, and for how long. With no effect named,
// `seconds` is not used.
struct EffectCase {
    BulletType kind;
    const char* effect;  // empty: none
    double seconds;
};

class HitEffects : public WeaponsTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(HitEffects, ShowTheKindsEffectAndTakeItBackAfterItsTime) {
    const EffectCase& c = GetParam();
    // Taken before the call, to show afterwards that a kind without an effect added nothing to the
    // world.
    const int roots = static_cast<int>(world.RootEntities().size());
    pool->ShowBulletHitFX({0, 1, 0}, Vec3::Up(), c.kind);
    Step();
    if (!*c.effect) {
        EXPECT_EQ(static_cast<int>(world.RootEntities().size()), roots);
        return;
    }
    EXPECT_EQ(Live(c.effect), 1);
    // The lifetime is bracketed by a tenth of a second on both sides: an effect of 2.7 seconds
    // must be live at about 2.6 and gone at about 2.8.
    StepSeconds(c.seconds - 0.1);
    EXPECT_EQ(Live(c.effect), 1);
    StepSeconds(0.2);
    EXPECT_EQ(Live(c.effect), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HitEffects,
    ::testing::Values(EffectCase{BulletType::Bottle, "", 0},
                      EffectCase{BulletType::SmallBullet, "Effect_BulletParticles", 1},
                      EffectCase{BulletType::BigBullet, "Effect_BulletParticles", 1},
                      EffectCase{BulletType::BigBullet2, "Effect_BulletParticles", 1},
                      EffectCase{BulletType::SciFi01, "Effect_BulletParticles", 1},
                      EffectCase{BulletType::SciFi02, "Effect_BulletParticles", 1},
                      EffectCase{BulletType::HotDog, "Effect_BulletParticles", 1},
                      EffectCase{BulletType::Missile1, "Effect_Missile1Explosion", 2.7},
                      EffectCase{BulletType::Grenade, "Effect_Missile1Explosion", 2.7},
                      EffectCase{BulletType::SingleTank1, "Effect_Missile1Explosion", 2.7},
                      EffectCase{BulletType::DoubleTank1, "Effect_Missile1Explosion", 2.7},
                      EffectCase{BulletType::FireBall, "Effect_Missile1Explosion", 2.7},
                      EffectCase{BulletType::MolotovBottle, "Effect_MolotovExplosion", 2.7},
                      EffectCase{BulletType::BigBarrelBomb, "Effect_BigBarrelBombExplosion", 2.7},
                      EffectCase{static_cast<BulletType>(14), "", 0},
                      EffectCase{static_cast<BulletType>(-1), "", 0}),
    [](const auto& info) {
        std::string name = engine::EnumName(info.param.kind);
        // GoogleTest accepts only letters, digits and underscores in these names and wants them
        // unique. A kind whose name does not begin with a letter is named by its index instead, so
        // 14 and -1 become OutOfRange14 and OutOfRange15. The cast is needed because isalpha is
        // undefined for negative char values.
        return std::isalpha(static_cast<unsigned char>(name[0]))
                   ? name
                   : "OutOfRange" + std::to_string(info.index);
    });

TEST_F(WeaponsTest, SmallHitEffectsComeFromTheirPoolAndGoBackToIt) {
    const char* kName = "Effect_BulletParticles";
    pool->ShowBulletHitFX({0, 1, 0}, Vec3::Right(), BulletType::SmallBullet);
    // Ten were prepared at the start, so one spawned leaves nine waiting.
    EXPECT_EQ(Pools(world).WaitingCount(kName), 9);
    EXPECT_EQ(Pools(world).SpawnedCount(kName), 1);
    StepSeconds(1.1);
    EXPECT_EQ(Pools(world).WaitingCount(kName), 10);
    // Twelve at once: the ten waiting ones and two more made for the occasion, all kept after.
    for (int i = 0; i < 12; ++i) pool->ShowBulletHitFX({0, 1, 0}, Vec3::Up(), BulletType::HotDog);
    EXPECT_EQ(Pools(world).SpawnedCount(kName), 12);
    StepSeconds(1.1);
    EXPECT_EQ(Pools(world).SpawnedCount(kName), 0);
    // The pool has grown from 10 to 12: the extra effects go back to waiting like the others and
    // are not destroyed.
    EXPECT_EQ(Pools(world).WaitingCount(kName), 12);
}

TEST_F(WeaponsTest, SmallEffectsStandUpAlongTheFlow) {
    pool->ShowBulletHitFX({0, 1, 0}, Vec3::Right(), BulletType::SmallBullet);
    pool->ShowBloodParticles({0, 2, 0}, Vec3::Back());
    int found = 0;
    for (engine::Entity* e : world.RootEntities()) {
        // Copies waiting in the pool carry the same name as the one in use, so inactive ones are
        // skipped. Otherwise `found` could exceed 2 and the directions of idle copies would be
        // checked.
        if (!e->ActiveInHierarchy()) continue;
        Vec3 up = e->GetTransform().Up();
        if (e->name == "Effect_BulletParticles(Clone)") {
            EXPECT_NEAR(Vec3::Dot(up, Vec3::Right()), 1, 1e-4f);
            ++found;
        } else if (e->name == "Effect_BloodParticles(Clone)") {
            // Blood is spawned at height 2 along a different direction from the bullet effect, so
            // mixing up the two calls would show.
            EXPECT_NEAR(Vec3::Dot(up, Vec3::Back()), 1, 1e-4f);
            EXPECT_NEAR(e->GetTransform().Position().y, 2, 1e-5f);
            ++found;
        }
    }
    EXPECT_EQ(found, 2);
    StepSeconds(1.1);
    EXPECT_EQ(Live("Effect_BloodParticles"), 0);
}

TEST_F(WeaponsTest, ABulletHoleSticksToWhatWasHit) {
    engine::Entity* crate = Box({0, 0, 10}, {2, 2, 2});
    // The hit is written by hand instead of cast as a ray. The crate is 2 deep and centred at z =
    // 10, so its near face is at z = 9 with the normal pointing back.
    engine::RaycastHit hit;
    hit.collider = crate->GetComponent<engine::Collider>();
    hit.entity = crate;
    hit.point = {0, 0.5f, 9};
    hit.normal = Vec3::Back();
    pool->ShowBulletHole(hit);
    // The hole is made a child of the crate, which is what lets it follow later movement.
    ASSERT_EQ(crate->GetTransform().ChildCount(), 1);
    engine::Transform* hole = crate->GetTransform().GetChild(0);
    EXPECT_NEAR(Vec3::Distance(hole->Position(), hit.point), 0, 1e-4f);
    EXPECT_NEAR(Vec3::Dot(hole->Up(), Vec3::Back()), 1, 1e-4f);
    // Only x changes, from 0 to 5, and the hole started at x = 0, so its world position must now
    // be 5.
    crate->GetTransform().SetPosition({5, 0, 10});
    EXPECT_NEAR(hole->Position().x, 5, 1e-4f);
}

TEST_F(WeaponsTest, RecycleAfterLeavesAnObjectDestroyedMeanwhileAlone) {
    engine::Entity* e = world.CreateEntity("Gone");
    // The routine runs on the pool, not on the entity, so it is still waiting when the entity is
    // destroyed. When it wakes after 0.5 seconds it must notice that and do nothing.
    pool->StartRoutine(pool->RecycleAfter(0.5f, e));
    world.Destroy(e);
    StepSeconds(1);
    EXPECT_EQ(world.Find("Gone"), nullptr);
}

TEST_F(WeaponsTest, RecycleAfteTimeReturnsItsObjectEveryTimeItIsSpawned) {
    world.Templates().AddFromJson("Spark", R"({"components": [
        {"type": "RecycleAfteTime", "time": 0.5}]})");
    // With a pool of one, the second round gets back the object of the first, so the test shows
    // that the timer begins anew on each spawn.
    ASSERT_TRUE(Pools(world).CreatePool("Spark", 1));
    for (int round = 0; round < 2; ++round) {
        engine::Entity* e = Pools(world).Spawn("Spark", {}, Quat::Identity());
        ASSERT_NE(e, nullptr);
        Step();
        EXPECT_TRUE(e->ActiveSelf()) << round;
        StepSeconds(0.4);
        EXPECT_TRUE(e->ActiveSelf()) << round;
        StepSeconds(0.2);
        EXPECT_FALSE(e->ActiveSelf()) << round;
        EXPECT_EQ(Pools(world).WaitingCount("Spark"), 1);
    }
    // Outside any pool it is destroyed.
    engine::Entity* loose = world.InstantiateTemplate("Spark");
    // A Ref turns false when its entity is destroyed, which a plain pointer could not tell. There
    // is no pool to go back to, so destruction is the expected end.
    engine::Ref<engine::Entity> ref(loose);
    StepSeconds(0.6);
    EXPECT_FALSE(ref);
}

}  // namespace
