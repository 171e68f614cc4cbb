// Projectiles that hit through their trigger volume, and the sandbox's explosives: the plain
// shell that only vehicles feel, the ground mine, which goes off under whatever can be hurt, and
// the mega bomb, whose damage and removal are its owner's.
#include <string>

#include "WeaponsFixture.h"
#include "support/CaseNames.h"
#include "engine/core/Entity.h"
#include "engine/math/Quat.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "match/ArenaScript.h"
#include "match/GameController.h"
#include "match/IMatchCharacter.h"
#include "weapons/BaseBulletScript.h"
#include "weapons/GroundMine.h"
#include "weapons/MegaBombItem.h"

using namespace weaponstest;
using engine::Quat;
using engine::Vec3;
using game::BulletType;

namespace {

// Drives projectiles that act through colliders and reads back three things: the hits a victim
// recorded, whether a Ref to the projectile has gone empty, and how many effect clones are live.
// Templates are registered by name in SetUp and instantiated later, shells by the pool and
// explosives by the world. The same id serves as the shooter of the shells and, through
// LocalPlayer, as the view that the mine and the mega bomb credit. Time moves on only when a test
// steps it, so the order of placing, stepping and checking is part of each case.
constexpr int kShellShooter = 31;

// The local player's character as the match controller sees it.
class TestPlayer : public engine::Component, public game::IMatchCharacter {
    TR_COMPONENT(TestPlayer, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<TestPlayer>&) {}
    game::TeamID Team() const override { return game::TeamID::None; }
    int Frags() const override { return 0; }
    float HP() const override { return 70; }
    std::string PlayerName() const override { return "Tester"; }
    // The view is looked up on the player's own entity, so a character needs a NetworkView beside
    // this component before anyone asks for it.
    engine::NetworkView* View() const override {
        return GetEntity().GetComponent<engine::NetworkView>();
    }
    void IncreaseFragsCount() override {}
    void OnNewPlayerJoined(engine::NetworkView&) override {}
    void EnterPauseMode() override {}
    void OutFromPauseMode() override {}
    void ResetOnPlayAgain() override {}
};
TR_REGISTER_COMPONENT(TestPlayer)

class ColliderProjectiles : public WeaponsTest {
protected:
    void SetUp() override {
        WeaponsTest::SetUp();
        // A kinematic body without gravity keeps the shell on a straight line. The life time of 3
        // s is far longer than the 0.4 s the tests fly it, so a shell that is gone by then ended
        // on a target and did not time out.
        world.Templates().AddFromJson("PlainShell", R"({"layer": "Projectiles", "components": [
            {"type": "BaseBulletScript", "bulletType": "HotDog", "isCollider": true,
             "speed": 30, "lifeTime": 3},
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
            {"type": "SphereCollider", "isTrigger": true, "radius": 0.2}]})");
        world.Templates().AddFromJson("TestMine", R"({"components": [
            {"type": "NetworkView"}, {"type": "GroundMine"},
            {"type": "SphereCollider", "isTrigger": true, "radius": 0.6}]})");
        world.Templates().AddFromJson("TestMegaBomb", R"({"components": [
            {"type": "NetworkView"}, {"type": "MegaBombItem"}, {"type": "BoxCollider"}]})");
        // Shots of the HotDog kind now use the plain shell, so this has to be set before Fire asks
        // the pool for one.
        pool->HotDogPrefab = engine::TemplateRef("PlainShell");
    }
    engine::Ref<game::BaseBulletScript> Fire(bool isOriginal) {
        // The result is kept as a Ref, which goes empty when the shell is destroyed; the tests
        // read that as the end of the shell.
        return pool->Shoot(BulletType::HotDog, {0, 1, 0}, Quat::Identity(), kShellShooter, isOriginal);
    }
    // Makes `viewId` the local player's character.
    void LocalPlayer(int viewId) {
        engine::Entity* character = world.CreateEntity("Character");
        character->AddComponent<engine::NetworkView>()->viewId = viewId;
        auto* player = character->AddComponent<TestPlayer>();
        engine::Entity* e = world.CreateEntity("GameController");
        e->AddComponent<engine::NetworkView>();
        // The controller holds the player as an IMatchCharacter, and its View() leads back to the
        // viewId set above. That is the id expected in the hits.
        e->AddComponent<game::GameController>()->OurPlayer = player;
    }
};

// Damage and ending are separate expectations, because a shell can end on a target without hurting
// it. The `what` text labels failures and also names the case.
struct ShellCase {
    const char* what;
    const char* tag;
    int viewId;
    bool isOriginal;
    bool damaged;
    bool ends;
};

class PlainShellHits : public ColliderProjectiles,
                       public ::testing::WithParamInterface<ShellCase> {};

TEST_P(PlainShellHits, OnlyVehiclesFeelItAndAVehicleNeverItsOwn) {
    const ShellCase& c = GetParam();
    TestVictim* victim = Victim({0, 1, 6}, {2, 2, 1}, c.tag, c.viewId);
    engine::Ref<game::BaseBulletScript> shell = Fire(c.isOriginal);
    ASSERT_TRUE(shell);
    // The damage is handed over after the shot but before the first step, so it is in place when
    // the shell reaches the victim at z = 6, about 0.2 s into the flight.
    shell->SetDamage(20);
    StepSeconds(0.4);  // 12 units: past the victim
    EXPECT_EQ(victim->hits.size(), c.damaged ? 1u : 0u) << c.what;
    if (c.damaged) {
        EXPECT_EQ(victim->hits[0], (Hit{20, kShellShooter}));
    }
    EXPECT_EQ(!shell, c.ends) << c.what;
}

// The second case alone lets the shell fly on: the car has the shooter's own view id. The third
// uses the same car as the first, but the shell is a copy, so it ends there and deals nothing.
INSTANTIATE_TEST_SUITE_P(
    Targets, PlainShellHits,
    ::testing::Values(ShellCase{"another car", "Car", kShellShooter + 1, true, true, true},
                      ShellCase{"the car that fired it", "Car", kShellShooter, true, false, false},
                      ShellCase{"a car, on a copy", "Car", kShellShooter + 1, false, false, true},
                      ShellCase{"a character", "Player", kShellShooter + 1, true, false, true}),
    testsupport::NamedByWhat<ShellCase>);

TEST_F(ColliderProjectiles, AMineGoesOffUnderAReceiverAndCreditsTheLocalPlayer) {
    LocalPlayer(kShellShooter);
    Step();
    engine::Entity* mine = world.InstantiateTemplate("TestMine");
    // The raw pointer would dangle once the mine has gone off; the Ref can still be tested.
    engine::Ref<engine::Entity> ref(mine);
    Step();
    // A crate without a receiver rolls over it: nothing.
    engine::Entity* crate = Box({3, 0, 0}, {0.5f, 0.5f, 0.5f});
    // The mine's template has no Rigidbody, so the bodies that move over it bring one. Kinematic
    // ones stay where SetPosition puts them.
    crate->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    TestVictim* victim = Victim({-3, 0, 0}, {0.5f, 0.5f, 0.5f});
    victim->GetEntity().AddComponent<engine::Rigidbody>()->SetKinematic(true);
    crate->GetTransform().SetPosition({0, 0, 0});
    Step(3);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(victim->hits.empty());
    // The crate leaves before the victim arrives, so the explosion can be put down to the victim
    // alone.
    crate->GetTransform().SetPosition({3, 0, 0});
    victim->GetTransform().SetPosition({0, 0, 0});
    Step(3);
    EXPECT_FALSE(ref);
    ASSERT_EQ(victim->hits.size(), 1u);
    // The template names no damage, so 40 is what the mine deals without being told.
    EXPECT_EQ(victim->hits[0], (Hit{40, kShellShooter}));
    EXPECT_EQ(Live("Effect_Missile1Explosion"), 1);
}

// No controller or character is made here, so there is no view to credit. The mine is still used
// up and still shows its effect.
TEST_F(ColliderProjectiles, AMineWithoutALocalPlayerShowsTheBlastButHurtsNobody) {
    engine::Entity* mine = world.InstantiateTemplate("TestMine");
    engine::Ref<engine::Entity> ref(mine);
    Step();
    TestVictim* victim = Victim({0, 0, 0}, {0.5f, 0.5f, 0.5f});
    victim->GetEntity().AddComponent<engine::Rigidbody>()->SetKinematic(true);
    Step(3);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(victim->hits.empty());
    EXPECT_EQ(Live("Effect_Missile1Explosion"), 1);
}

TEST_F(ColliderProjectiles, AMegaBombOfOursHurtsWithOurCreditWrecksAroundAndGoes) {
    LocalPlayer(kShellShooter);
    Step();
    TestVictim* victim = Victim({2, 0, 0});
    engine::Entity* prop = Box({-2, 0, 0}, {1, 1, 1});
    // This Ref is to the component on the prop, and it goes empty when the blast destroys the
    // prop.
    engine::Ref<TestSandboxObject> free = prop->AddComponent<TestSandboxObject>();
    engine::Ref<engine::Entity> bomb(world.InstantiateTemplate("TestMegaBomb"));
    ASSERT_TRUE(bomb);
    Step();
    auto* mega = bomb->GetComponent<game::MegaBombItem>();
    // Nothing in the test assigns the owner: after one step the bomb has taken the local player's
    // view by itself.
    EXPECT_EQ(mega->parentNetworkView.Get(),
              world.Find("Character")->GetComponent<engine::NetworkView>());
    // The two waits bracket the end of the life time, 0.1 s before it and 0.1 s after, which
    // leaves room for the frame already stepped.
    StepSeconds(mega->lifeTime - 0.1);
    EXPECT_TRUE(bomb);
    StepSeconds(0.2);
    EXPECT_FALSE(bomb);
    EXPECT_FALSE(free);
    ASSERT_EQ(victim->hits.size(), 1u);
    EXPECT_EQ(victim->hits[0], (Hit{40, kShellShooter}));
    EXPECT_EQ(Live("Effect_BigBarrelBombExplosion"), 1);
}

TEST_F(ColliderProjectiles, TheArenaLearnsTheKillVolumeFromThePool) {
    // The prefab is changed after the pool was set up and the source still returns the new name,
    // so the name is read when the source is called and not stored earlier.
    pool->floorTriggerPrefab = engine::TemplateRef("KillVolume");
    ASSERT_TRUE(game::ArenaScript::floorTriggerTemplateSource);
    EXPECT_EQ(game::ArenaScript::floorTriggerTemplateSource(), "KillVolume");
}

}  // namespace
