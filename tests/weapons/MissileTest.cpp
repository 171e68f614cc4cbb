// Flying shells: they fly, pass their shooter, blow up at their first solid contact and damage
// every receiver in their radius but the shooter's.
#include "WeaponsFixture.h"
#include "core/DamageReciver2.h"
#include "engine/core/Entity.h"
#include "engine/math/Quat.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/BoxCollider.h"
#include "weapons/Missile.h"

using namespace weaponstest;
using engine::Quat;
using engine::Vec3;
using game::BulletType;

namespace {

constexpr int kMissileShooter = 77;

TEST_F(WeaponsTest, AMissileBlowsUpAtTheFirstWallAndHurtsAllAroundButItsShooter) {
    // The shooter stands where the missile starts; a wall 10 ahead; victims around the wall.
    TestVictim* shooter = Victim({0, 1, 0}, {1, 2, 1}, "Player", kMissileShooter);
    Box({0, 1, 10}, {6, 6, 1});
    TestVictim* near = Victim({2, 1, 8}, {1, 1, 1});
    TestVictim* farther = Victim({0, 1, 20}, {1, 1, 1});
    // Two colliders of one target inside the radius: hit once per collider.
    TestVictim* twice = Victim({-2, 1, 8}, {1, 1, 1});
    engine::Entity* extra = world.CreateEntity("Arm", &twice->GetTransform());
    extra->GetTransform().SetLocalPosition({0, 1.5f, 0});
    extra->AddComponent<engine::BoxCollider>();
    extra->AddComponent<TestVictim>();
    extra->AddComponent<game::DamageReciver2>();

    engine::Ref<game::Missile> missile = pool->CreateBullet<game::Missile>(
        BulletType::Missile1, {0, 1, 0}, Quat::Identity(), kMissileShooter, true);
    ASSERT_TRUE(missile);
    missile->SetDamage(50);
    const float speed = missile->speed;
    ASSERT_GT(speed, 0);
    // Until it reaches the wall it flies on (through its shooter).
    StepSeconds(8.0 / speed);
    ASSERT_TRUE(missile);
    EXPECT_TRUE(shooter->hits.empty());
    StepSeconds(4.0 / speed);
    EXPECT_FALSE(missile);
    EXPECT_TRUE(shooter->hits.empty());
    ASSERT_EQ(near->hits.size(), 1u);
    EXPECT_EQ(near->hits[0], (Hit{50, kMissileShooter}));
    EXPECT_TRUE(farther->hits.empty());
    EXPECT_EQ(twice->hits.size() + extra->GetComponent<TestVictim>()->hits.size(), 2u);
    EXPECT_EQ(Live("Effect_Missile1Explosion"), 1);
}

// Every client flies its own copy of a rocket; a copy blows up where the shooter's does but hurts
// nobody, or each client's hit would reach the victim's owner.
TEST_F(WeaponsTest, AMissilesCopyShowsTheBlastAndHurtsNobody) {
    Box({0, 1, 10}, {6, 6, 1});
    TestVictim* near = Victim({2, 1, 8}, {1, 1, 1});
    engine::Ref<game::Missile> copy = pool->CreateBullet<game::Missile>(
        BulletType::Missile1, {0, 1, 0}, Quat::Identity(), kMissileShooter, false);
    ASSERT_TRUE(copy);
    copy->SetDamage(50);
    StepSeconds(12.0 / copy->speed);
    EXPECT_FALSE(copy);
    EXPECT_EQ(Live("Effect_Missile1Explosion"), 1);
    EXPECT_TRUE(near->hits.empty());
}

TEST_F(WeaponsTest, AMissileLivesItsLifeTimeWhenItMeetsNothing) {
    engine::Ref<game::Missile> missile = pool->CreateBullet<game::Missile>(
        BulletType::Missile1, {0, 50, 0}, Quat::Euler(-90, 0, 0), kMissileShooter, true);
    ASSERT_TRUE(missile);
    const float life = missile->lifeTime;
    StepSeconds(life - 0.1);
    EXPECT_TRUE(missile);
    EXPECT_NEAR(missile->GetTransform().Position().y, 50 + missile->speed * (life - 0.1), 1);
    StepSeconds(0.2);
    EXPECT_FALSE(missile);
    EXPECT_EQ(Live("Effect_Missile1Explosion"), 0);
}

}  // namespace
