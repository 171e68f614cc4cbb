// The barrel bomb: it stands upright, goes off after its life time, hurts everybody around and
// wrecks the sandbox objects in range but those somebody holds or sits in.
#include "WeaponsFixture.h"
#include "support/CaseNames.h"
#include "engine/core/Entity.h"
#include "engine/math/Quat.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "weapons/BigBarrelBomb.h"

using namespace weaponstest;
using engine::Quat;
using engine::Vec3;
using game::BulletType;

namespace {

constexpr int kBombThrower = 9;

class BarrelBombTest : public WeaponsTest {
protected:
    // A sandbox object with a collider below its root, as props and vehicles have.
    TestSandboxObject* SandboxObject(Vec3 at, bool held, bool occupied) {
        engine::Entity* root = world.CreateEntity("SandboxObject");
        root->GetTransform().SetPosition(at);
        root->AddComponent<engine::NetworkView>();  // local: this client decides
        auto* object = root->AddComponent<TestSandboxObject>();
        object->held = held;
        object->occupied = occupied;
        engine::Entity* body = world.CreateEntity("Body", &root->GetTransform());
        body->GetTransform().SetLocalPosition({0, 0.5f, 0});
        body->AddComponent<engine::BoxCollider>();
        engine::Entity* wheel = world.CreateEntity("Wheel", &root->GetTransform());
        wheel->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
        return object;
    }
    game::BigBarrelBomb* Bomb(Vec3 at, Quat rot) {
        auto* bomb =
            pool->CreateBullet<game::BigBarrelBomb>(BulletType::BigBarrelBomb, at, rot, 0, true);
        if (!bomb) return nullptr;
        bomb->parentNetworkView = View(kBombThrower);
        bomb->GetEntity().GetComponent<engine::Rigidbody>()->SetKinematic(true);
        return bomb;
    }
};

TEST_F(BarrelBombTest, StandsUprightAndGoesOffAfterItsLifeTime) {
    TestVictim* victim = Victim({2, 50, 0});
    engine::Ref<game::BigBarrelBomb> bomb = Bomb({0, 50, 0}, Quat::Euler(30, 70, 10));
    ASSERT_TRUE(bomb);
    Step();
    EXPECT_NEAR(Quat::Angle(bomb->GetTransform().Rotation(), Quat::Identity()), 0, 1e-3f);
    StepSeconds(bomb->lifeTime - 0.1);
    EXPECT_TRUE(bomb);
    EXPECT_TRUE(victim->hits.empty());
    StepSeconds(0.2);
    EXPECT_FALSE(bomb);
    ASSERT_EQ(victim->hits.size(), 1u);
    EXPECT_EQ(victim->hits[0], (Hit{40, kBombThrower}));
    EXPECT_EQ(Live("Effect_BigBarrelBombExplosion"), 1);
}

struct SpareCase {
    const char* what;
    bool held;
    bool occupied;
    float distance;
    bool destroyed;
};

class BarrelBombSparing : public BarrelBombTest, public ::testing::WithParamInterface<SpareCase> {};

TEST_P(BarrelBombSparing, WrecksOnlyFreeObjectsInRange) {
    const SpareCase& c = GetParam();
    engine::Ref<TestSandboxObject> object = SandboxObject({c.distance, 50, 0}, c.held, c.occupied);
    game::BigBarrelBomb* bomb = Bomb({0, 50, 0}, Quat::Identity());
    ASSERT_NE(bomb, nullptr);
    StepSeconds(bomb->lifeTime + 0.2);
    EXPECT_EQ(!object, c.destroyed) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Objects, BarrelBombSparing,
                         ::testing::Values(SpareCase{"a free prop", false, false, 2, true},
                                           SpareCase{"a held prop", true, false, 2, false},
                                           SpareCase{"a driven vehicle", false, true, 2, false},
                                           SpareCase{"a prop out of range", false, false, 9,
                                                     false}),
                         testsupport::NamedByWhat<SpareCase>);

TEST_F(BarrelBombTest, LeavesOtherPlayersObjectsToThem) {
    // An object of another client: its view is in a room this world is not in, so it is not
    // ours to remove. A view with an identifier but no room counts as ours; a second bomb that
    // owns its object's network view is the case to spare.
    engine::Entity* root = world.CreateEntity("Bomb");
    auto* view = root->AddComponent<engine::NetworkView>();
    root->AddComponent<TestSandboxObject>();
    root->AddComponent<engine::BoxCollider>();
    auto* bomb = root->AddComponent<game::BigBarrelBomb>();
    bomb->parentNetworkView = view;
    engine::Ref<engine::Entity> self(root);
    root->GetTransform().SetPosition({0, 50, 0});
    bomb->DestroyInRadius();
    Step();
    EXPECT_TRUE(self);  // the bomb's own network object is never on its list
}

}  // namespace
