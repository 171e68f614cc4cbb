// Hitscan bullets: the hit test 220 units ahead when the gun hands over the damage, the damage a
// moment later with the shooter's credit, only on the shooter's own copy, never on the shooter
// itself, the hit effect and the bullet hole.
#include "WeaponsFixture.h"
#include "support/CaseNames.h"
#include "engine/core/Entity.h"
#include "engine/math/Quat.h"
#include "engine/pool/ObjectPool.h"
#include "weapons/GunBullet.h"

using namespace weaponstest;
using engine::Quat;
using engine::Vec3;
using game::BulletType;

namespace {

constexpr int kBulletShooter = 1001;

class GunBulletTest : public WeaponsTest {
protected:
    // A bullet fired from the origin along +z, handed its damage as the gun does.
    game::GunBullet* Fire(bool isOriginal, float damage = 12) {
        auto* bullet = pool->CreateBullet<game::GunBullet>(BulletType::SmallBullet, {0, 1, 0},
                                                           Quat::Identity(), kBulletShooter, isOriginal);
        if (bullet) bullet->SetDamage(damage);
        return bullet;
    }
    int Holes() { return Live("Effect_BulletHole"); }
    int Sparks() { return engine::ObjectPool::Of(world)->SpawnedCount("Effect_BulletParticles"); }
};

TEST_F(GunBulletTest, AHitDamagesTheTargetWithTheShootersCreditAMomentLater) {
    TestVictim* victim = Victim({0, 1, 30}, {2, 2, 1});
    engine::Ref<game::GunBullet> bullet = Fire(true, 12);
    ASSERT_TRUE(bullet);
    EXPECT_TRUE(victim->hits.empty());  // not yet: 0.02 s later
    Step(2);
    ASSERT_EQ(victim->hits.size(), 1u);
    EXPECT_EQ(victim->hits[0], (Hit{12, kBulletShooter}));
    EXPECT_EQ(Sparks(), 1);
    EXPECT_EQ(Holes(), 0);  // a target takes no hole
    EXPECT_FALSE(bullet);
    Step(60);
    EXPECT_EQ(victim->hits.size(), 1u);
}

TEST_F(GunBulletTest, AMissDealsNothingAndEndsAtHalfItsLifeTime) {
    TestVictim* far = Victim({0, 1, 225}, {4, 4, 1});
    engine::Ref<game::GunBullet> bullet = Fire(true);
    ASSERT_TRUE(bullet);
    const float half = bullet->lifeTime / 2;
    StepSeconds(half - 0.05);
    EXPECT_TRUE(bullet);
    EXPECT_GT(bullet->GetTransform().Position().z, 1);  // it flies on
    StepSeconds(0.1);
    EXPECT_FALSE(bullet);
    EXPECT_TRUE(far->hits.empty());
    EXPECT_EQ(Sparks(), 0);
}

TEST_F(GunBulletTest, OnlyTheShootersOwnCopyDealsDamageTheOthersLeaveAHole) {
    TestVictim* victim = Victim({0, 1, 30}, {2, 2, 1});
    Fire(false);
    Step(3);
    EXPECT_TRUE(victim->hits.empty());
    EXPECT_EQ(Sparks(), 1);
    EXPECT_EQ(Holes(), 1);
}

TEST_F(GunBulletTest, ABulletWithoutItsDamageNeverHits) {
    // A replicated shot of a synchronised gun is created but never handed its damage.
    TestVictim* victim = Victim({0, 1, 10}, {2, 2, 1});
    auto* bullet =
        pool->Shoot(BulletType::SmallBullet, {0, 1, 0}, Quat::Identity(), kBulletShooter, true);
    ASSERT_NE(bullet, nullptr);
    StepSeconds(1);
    EXPECT_TRUE(victim->hits.empty());
    EXPECT_EQ(Sparks(), 0);
}

struct PlayerCase {
    const char* what;
    const char* tag;
    int viewId;
    bool damaged;
};

class PlayerHits : public GunBulletTest, public ::testing::WithParamInterface<PlayerCase> {};

TEST_P(PlayerHits, ACharacterIsNeverHitByItsOwnBullet) {
    const PlayerCase& c = GetParam();
    TestVictim* victim = Victim({0, 1, 20}, {1, 2, 1}, c.tag, c.viewId);
    Fire(true, 30);
    Step(3);
    EXPECT_EQ(victim->hits.size(), c.damaged ? 1u : 0u);
    EXPECT_EQ(Sparks(), 1);  // the hit shows either way
    EXPECT_EQ(Holes(), c.damaged ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerHits,
                         ::testing::Values(PlayerCase{"the shooter", "Player", kBulletShooter, false},
                                           PlayerCase{"another player", "Player", kBulletShooter + 1, true},
                                           // only characters are spared: a vehicle is not
                                           PlayerCase{"the shooters car", "Car", kBulletShooter, true},
                                           PlayerCase{"a player without a view", "Player", 0, true}),
                         testsupport::NamedByWhat<PlayerCase>);

TEST_F(GunBulletTest, NoHoleOnTheProjectilesLayer) {
    engine::Entity* wall = Box({0, 1, 15}, {4, 4, 1});
    wall->SetLayer(11);
    auto* bullet = pool->CreateBullet<game::GunBullet>(BulletType::SmallBullet, {0, 1, 0},
                                                       Quat::Identity(), kBulletShooter, true);
    ASSERT_NE(bullet, nullptr);
    bullet->targetLayers = engine::LayerMask::Everything();  // the game's bullets skip it anyway
    bullet->SetDamage(5);
    Step(3);
    EXPECT_EQ(Sparks(), 1);
    EXPECT_EQ(Holes(), 0);
}

TEST_F(GunBulletTest, TheHitTestLooksOnlyAtTheTargetLayersAndPassesTriggers) {
    engine::Entity* screen = Box({0, 1, 5}, {4, 4, 1});
    screen->GetComponent<engine::Collider>()->SetTrigger(true);
    engine::Entity* glass = Box({0, 1, 8}, {4, 4, 1});
    glass->SetLayer(12);
    TestVictim* victim = Victim({0, 1, 12}, {2, 2, 1});
    auto* bullet = pool->CreateBullet<game::GunBullet>(BulletType::SmallBullet, {0, 1, 0},
                                                       Quat::Identity(), kBulletShooter, true);
    ASSERT_NE(bullet, nullptr);
    bullet->targetLayers = engine::LayerMask(~(1u << 12));
    bullet->SetDamage(9);
    Step(3);
    ASSERT_EQ(victim->hits.size(), 1u);
    EXPECT_EQ(victim->hits[0].value, 9);
}

}  // namespace
