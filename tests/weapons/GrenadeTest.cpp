// Thrown bodies: throw speeds, the grenade's fuse and contact explosion, damage with the
// thrower's credit, the fun-physics push, the molotov and the bottle.
#include <functional>
#include <ostream>
#include <string>

#include "WeaponsFixture.h"
#include "core/DamageReciver2.h"
#include "core/GameConfigData.h"
#include "engine/core/Entity.h"
#include "engine/math/Quat.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "weapons/ArmGrenade.h"
#include "weapons/BigBarrelBomb.h"
#include "weapons/BotteBullet.h"
#include "weapons/MolotovBullet.h"

using namespace weaponstest;
using engine::Quat;
using engine::Vec3;
using game::BulletType;

namespace {

// Exercises thrown projectiles from creation to explosion or breakage. Throw takes one from the
// pool, gives it its thrower and its contact setting, and only then launches it; tests that need a
// grenade without an owner go to the pool directly. Most cases play at a height of 100, clear of
// any ground, while those about contact lay a ground first or call the collision handler by hand.
// Results are read from the victims' hits, from Refs that go empty and from the number of live
// effects.
constexpr int kGrenadeThrower = 55;

class GrenadeTest : public WeaponsTest {
protected:
    // The game mode source is static and would carry over into the next test, so it is cleared
    // here even though just one test sets it.
    void TearDown() override {
        game::GameConfigData::gameModeSource = nullptr;
        WeaponsTest::TearDown();
    }
    game::BaseGrenade* Throw(BulletType kind, Vec3 at, Quat rot, float strength,
                             bool contact = false) {
        // The shooter id passed here is 0. The hits still carry the thrower's id, so the credit
        // comes from parentNetworkView and not from this argument.
        auto* g = pool->CreateBullet<game::BaseGrenade>(kind, at, rot, 0, true);
        if (!g) return nullptr;
        // Owner and contact setting come before the launch, so the body never moves without them.
        g->parentNetworkView = thrower;
        g->explodeOnContact = contact;
        g->Throw(strength);
        return g;
    }
    engine::NetworkView* thrower = nullptr;
    void SetUp() override {
        WeaponsTest::SetUp();
        thrower = View(kGrenadeThrower);
    }
};

struct StrengthCase {
    BulletType kind;
    float strength;
    float speed;
};

class ThrowSpeeds : public GrenadeTest, public ::testing::WithParamInterface<StrengthCase> {};

// A turn of 90 degrees about y swings the forward axis from +z to +x. The velocity is read
// straight after the throw, with no step between, so gravity has not changed it yet.
TEST_P(ThrowSpeeds, FollowTheStrengthOrTheKindsOwnSpeed) {
    const StrengthCase& c = GetParam();
    // Thrown towards +x, high above everything.
    game::BaseGrenade* g = Throw(c.kind, {0, 100, 0}, Quat::Euler(0, 90, 0), c.strength);
    ASSERT_NE(g, nullptr);
    Vec3 v = g->GetEntity().GetComponent<engine::Rigidbody>()->Velocity();
    EXPECT_NEAR(v.x, c.speed, 1e-3f);
    EXPECT_NEAR(v.z, 0, 1e-3f);
}

// A plain grenade leaves at whatever strength it is given. The other three get 40 and leave at 15,
// 25 and 10, so for them the strength is ignored.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ThrowSpeeds,
    ::testing::Values(StrengthCase{BulletType::Grenade, 13, 13},  // the hand grenade
                      StrengthCase{BulletType::Grenade, 40, 40},  // the grenade gun
                      StrengthCase{BulletType::Grenade, 5, 5},    // the arm launcher, no hold
                      StrengthCase{BulletType::BigBarrelBomb, 40, 15},
                      StrengthCase{BulletType::MolotovBottle, 40, 25},
                      StrengthCase{BulletType::Bottle, 40, 10}),
    [](const auto& info) {
        // The kind alone would give three cases the same name, and GoogleTest needs unique ones;
        // the strength makes them GrenadeAt13, GrenadeAt40 and GrenadeAt5.
        return engine::EnumName(info.param.kind) + "At" + std::to_string(int(info.param.strength));
    });

TEST_F(GrenadeTest, AGrenadeGoesOffAfterThreeSecondsAndSparesNobody) {
    TestVictim* victim = Victim({3, 100, 0});
    // This body has the thrower's own view id and is expected to be hurt like the rest: the blast
    // makes no exception for whoever threw it.
    TestVictim* throwerBody = Victim({-2, 100, 0}, {1, 1, 1}, "Player", kGrenadeThrower);
    // At 8 units this one is out of the blast's reach, while the one at 3 is within it.
    TestVictim* outside = Victim({8, 100, 0});
    engine::Ref<game::BaseGrenade> g = Throw(BulletType::Grenade, {0, 100, 0}, Quat::Identity(), 0);
    ASSERT_TRUE(g);
    // Held in place, so that it stays among its victims.
    g->GetEntity().GetComponent<engine::Rigidbody>()->SetKinematic(true);
    // The fuse is bracketed: nothing at 2.9 s, gone off by 3.1 s.
    StepSeconds(2.9);
    EXPECT_TRUE(victim->hits.empty());
    StepSeconds(0.2);
    EXPECT_FALSE(g);
    ASSERT_EQ(victim->hits.size(), 1u);
    EXPECT_EQ(victim->hits[0], (Hit{40, kGrenadeThrower}));
    EXPECT_EQ(throwerBody->hits.size(), 1u);
    EXPECT_TRUE(outside->hits.empty());
    EXPECT_EQ(Live("Effect_Missile1Explosion"), 1);
}

TEST_F(GrenadeTest, WithoutItsThrowerAGrenadeHurtsNobody) {
    TestVictim* victim = Victim({2, 100, 0});
    // The grenade comes straight from the pool, with no owner and no call to Throw. It still goes
    // off within 3.2 s, so the fuse does not depend on being thrown; without an owner the blast is
    // just for show.
    auto* g = pool->CreateBullet<game::BaseGrenade>(BulletType::Grenade, {0, 100, 0},
                                                    Quat::Identity(), 0, true);
    ASSERT_NE(g, nullptr);
    g->GetEntity().GetComponent<engine::Rigidbody>()->SetKinematic(true);
    StepSeconds(3.2);
    EXPECT_TRUE(victim->hits.empty());
    EXPECT_EQ(Live("Effect_Missile1Explosion"), 1);
}

TEST_F(GrenadeTest, AContactExplosionGoesOffAtTheFirstTouchAndCancelsTheFuse) {
    Ground();
    TestVictim* victim = Victim({2, 0.5f, 0});
    engine::Ref<game::BaseGrenade> g =
        Throw(BulletType::Grenade, {0, 3, 0}, Quat::Identity(), 0, true);
    ASSERT_TRUE(g);
    // The fuse is set once the grenade has had its first frame, so a step is needed before asking
    // for it.
    Step();
    EXPECT_TRUE(g->IsInvoking("Explode"));
    StepSeconds(1.5);  // it has fallen onto the ground by now, long before its fuse
    EXPECT_FALSE(g);
    ASSERT_EQ(victim->hits.size(), 1u);
    // The total is now past 3.5 s, beyond the 3 s fuse. A fuse left running would have shown up as
    // a second hit.
    StepSeconds(2);
    EXPECT_EQ(victim->hits.size(), 1u);
}

TEST_F(GrenadeTest, TheFuseOfAGrenadeThatWentOffAtContactIsOut) {
    game::BaseGrenade* g = Throw(BulletType::Grenade, {0, 100, 0}, Quat::Identity(), 0, true);
    ASSERT_NE(g, nullptr);
    Step();
    ASSERT_TRUE(g->IsInvoking("Explode"));
    // The handler is called by hand with an empty collision, so the contact explosion must not
    // depend on what was touched.
    g->OnCollisionEnter(engine::Collision{});
    // Still there until the end of the frame, with nothing left to go off.
    EXPECT_TRUE(g->GetEntity().IsDestroyRequested());
    EXPECT_FALSE(g->IsInvoking("Explode"));
}

// Each grenade lacks one of the two conditions: the first has a thrower but no contact setting,
// the second the setting but no thrower. Both must survive the touch.
TEST_F(GrenadeTest, ContactDoesNothingWithoutContactExplosionOrThrower) {
    game::BaseGrenade* plain = Throw(BulletType::Grenade, {0, 100, 0}, Quat::Identity(), 0);
    auto* ownerless = pool->CreateBullet<game::BaseGrenade>(BulletType::Grenade, {5, 100, 0},
                                                            Quat::Identity(), 0, true);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(ownerless, nullptr);
    ownerless->explodeOnContact = true;
    Step();
    plain->OnCollisionEnter(engine::Collision{});
    ownerless->OnCollisionEnter(engine::Collision{});
    EXPECT_FALSE(plain->GetEntity().IsDestroyRequested());
    EXPECT_FALSE(ownerless->GetEntity().IsDestroyRequested());
    EXPECT_TRUE(plain->IsInvoking("Explode"));
}

TEST_F(GrenadeTest, AGrenadeWithoutContactExplosionBouncesUntilItsFuse) {
    Ground();
    TestVictim* victim = Victim({1.5f, 0.5f, 0});
    engine::Ref<game::BaseGrenade> g = Throw(BulletType::Grenade, {0, 3, 0}, Quat::Identity(), 0);
    // By now it has come down from a height of 3 and touched the ground without going off. The
    // next 0.6 s takes it to 3.1 s, past the fuse.
    StepSeconds(2.5);
    EXPECT_TRUE(g);
    EXPECT_TRUE(victim->hits.empty());
    StepSeconds(0.6);
    EXPECT_FALSE(g);
    EXPECT_EQ(victim->hits.size(), 1u);
}

struct PushCase {
    game::GameMode mode;
    float expectedSpeed;
};

class FunPhysicsPush : public GrenadeTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(FunPhysicsPush, PushesBodiesAwayOnlyInTheFunPhysicsGame) {
    const game::GameMode mode = GetParam().mode;
    // The lambda is stored in a static and called later by the game code, so it holds the mode by
    // value.
    game::GameConfigData::gameModeSource = [mode] { return mode; };
    engine::Entity* crate = Box({3, 100, 0}, {1, 1, 1});
    auto* body = crate->AddComponent<engine::Rigidbody>();
    // A mass other than 1 shows that the impulse is scaled: 25 x 4 = 100, which on a mass of 4
    // gives a speed of 25. An unscaled impulse of 25 would give just 6.25.
    body->SetMass(4);
    // Without gravity the crate's vertical speed stays near 0, so the check on y sees the push
    // alone.
    body->SetUseGravity(false);
    Step();
    auto* g = Throw(BulletType::Grenade, {0, 100, 0}, Quat::Identity(), 0);
    ASSERT_NE(g, nullptr);
    // The blast is called directly, which spares the wait for the fuse and leaves the grenade's
    // position exactly known.
    g->DamageInRadius();
    Step();
    // An impulse of 25 x mass: a change of speed of 25, straight away from the grenade.
    Vec3 v = body->Velocity();
    EXPECT_NEAR(v.x, GetParam().expectedSpeed, 0.5f);
    EXPECT_NEAR(v.y, 0, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Modes, FunPhysicsPush,
                         ::testing::Values(PushCase{game::GameMode::FunPhysics, 25},
                                           PushCase{game::GameMode::Sandbox, 0}),
                         [](const auto& info) { return engine::EnumName(info.param.mode); });

TEST_F(GrenadeTest, AMolotovBurstsIntoFlamesAtItsFirstContact) {
    Ground();
    TestVictim* victim = Victim({3, 0.5f, 0});
    // Contact explosion is left off and the molotov bursts all the same, so for this kind the
    // setting is not needed. At its own speed of 25 it covers the 1 unit to the ground in about
    // 0.04 s, well inside the 0.3 s below.
    engine::Ref<game::BaseGrenade> g =
        Throw(BulletType::MolotovBottle, {0, 1, 0}, Quat::Euler(90, 0, 0), 0);  // down
    ASSERT_TRUE(g);
    StepSeconds(0.3);
    EXPECT_FALSE(g);
    ASSERT_EQ(victim->hits.size(), 1u);
    EXPECT_EQ(victim->hits[0], (Hit{40, kGrenadeThrower}));
    EXPECT_EQ(Live("Effect_MolotovExplosion"), 1);
}

TEST_F(GrenadeTest, ABottleHurtsWhatItStrikesAndBreaksAfterItsTime) {
    Ground();
    TestVictim* victim = Victim({0, 1, 2}, {3, 2, 0.5f});
    engine::Ref<game::BaseGrenade> g =
        Throw(BulletType::Bottle, {0, 1, 0}, Quat::Identity(), 0);  // straight at the victim
    ASSERT_TRUE(g);
    StepSeconds(1);
    // The bottle outlives its first strike and may touch the victim again, so at least one hit is
    // asked for and the first one is checked.
    ASSERT_GE(victim->hits.size(), 1u);
    EXPECT_EQ(victim->hits[0], (Hit{40, kGrenadeThrower}));
    EXPECT_TRUE(g);
    // This brings the total to 4.3 s, by which time the bottle is gone. It leaves neither
    // explosion effect behind.
    StepSeconds(3.3);
    EXPECT_FALSE(g);
    EXPECT_EQ(Live("Effect_Missile1Explosion") + Live("Effect_MolotovExplosion"), 0);
}

}  // namespace

namespace {

struct LaunchCase {
    const char* what;
    BulletType kind;
    float strength;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// LaunchCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LaunchCase& c, std::ostream* os) {
    *os << c.what;
}

class LaunchedFromInside : public GrenadeTest, public ::testing::WithParamInterface<LaunchCase> {};

// Thrown from a hand inside its thrower's body, a contact grenade flies off instead of going off
// on the thrower, a bottle does not strike it, and whatever is thrown leaves along its throw.
TEST_P(LaunchedFromInside, PassesThroughItsThrower) {
    const LaunchCase& c = GetParam();
    // The thrower's body, as a character's is: a capsule controller under its network view.
    thrower->GetTransform().SetPosition({0, 50, 0});
    auto* capsule = thrower->GetEntity().AddComponent<engine::CharacterController>();
    // With its feet at y = 50 the capsule reaches from 50 to 53.4. The throw starts at y = 51.2
    // and about 0.32 off the axis (0.1 and 0.3 sideways), well inside the radius of 0.65.
    capsule->SetRadius(0.65f);
    capsule->SetHeight(3.4f);
    capsule->SetCenter({0, 1.7f, 0});
    auto* hurt = thrower->GetEntity().AddComponent<TestVictim>();
    thrower->GetEntity().AddComponent<game::DamageReciver2>();
    engine::Ref<game::BaseGrenade> g =
        Throw(c.kind, {0.1f, 51.2f, 0.3f}, Quat::Identity(), c.strength, true);
    ASSERT_TRUE(g);
    auto* rb = g->GetEntity().GetComponent<engine::Rigidbody>();
    Step(6);
    // This has to stop the test if the grenade is gone, because `rb` points into it and is read
    // below.
    ASSERT_TRUE(g) << c.what << " went off on its thrower";
    EXPECT_TRUE(hurt->hits.empty()) << c.what << " struck its thrower";
    EXPECT_GT(rb->Velocity().z, 0.9f * rb->Velocity().Magnitude()) << c.what;
    // The projectile must have covered at least half of what its present speed gives in six
    // frames. At a speed of 15 that means being beyond 0.3 + 45 x kFrame, which one held back by
    // the capsule would miss.
    EXPECT_GT(g->GetTransform().Position().z, 0.3f + 0.5f * rb->Velocity().z * 6 * kFrame)
        << c.what;
}

INSTANTIATE_TEST_SUITE_P(Kinds, LaunchedFromInside,
                         ::testing::Values(LaunchCase{"a grenade", BulletType::Grenade, 40},
                                           LaunchCase{"a bottle", BulletType::Bottle, 10},
                                           LaunchCase{"a barrel", BulletType::BigBarrelBomb, 15}),
                         [](const ::testing::TestParamInfo<LaunchCase>& info) {
                             // Drops the leading "a ", so "a grenade" becomes "grenade"; a space
                             // is not allowed in a test name.
                             return std::string(info.param.what).substr(2);
                         });

}  // namespace
