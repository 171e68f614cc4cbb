// The object pool: ready instances, reuse, a fresh start on every spawn, placement before
// activation, growth, and recycling of things that did not come from a pool.
#include "PhysicsFixture.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateLibrary.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class SpawnProbe : public Component {
    TR_COMPONENT(SpawnProbe, Component)
public:
    // The counters live in the instance, so they add up over its reuse and show which callbacks
    // ran again.
    int creates = 0, enables = 0, starts = 0, disables = 0;
    Vec3 enabledAt, startedAt;
    void OnCreate() override { ++creates; }
    void OnEnable() override {
        ++enables;
        // Noting the position inside the callback shows whether the instance was placed before it
        // was activated.
        enabledAt = GetTransform().Position();
    }
    void Start() override {
        ++starts;
        startedAt = GetTransform().Position();
    }
    void OnDisable() override { ++disables; }
};
TR_REGISTER_COMPONENT(SpawnProbe)

class Pools : public PhysicsTest {
protected:
    void SetUp() override {
        // The template is registered for each test's own world. Its collider is a trigger without
        // a body.
        ASSERT_TRUE(world.Templates().AddFromJson("Bullet", R"({
            "name": "Bullet",
            "components": [{"type": "SpawnProbe"},
                           {"type": "SphereCollider", "isTrigger": true, "radius": 0.1}]})"));
        pool = ObjectPool::Of(world);
    }
    ObjectPool* pool = nullptr;
};

TEST_F(Pools, APoolsInstancesWaitInactiveAndAreReused) {
    // The static Pool calls and the methods on `pool` act on the same pool, so the tests mix them
    // freely.
    ASSERT_TRUE(Pool::CreatePool("Bullet", 3));
    EXPECT_EQ(pool->WaitingCount("Bullet"), 3);
    // Taken after the pool is filled, so the waiting instances are included. The same count at the
    // end proves that six spawns created nothing new.
    size_t entities = world.EntityCount();
    std::vector<Entity*> first;
    for (int i = 0; i < 3; ++i) {
        Entity* e = Pool::Spawn("Bullet", {float(i), 0, 0}, Quat::Identity());
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->ActiveInHierarchy());
        EXPECT_TRUE(pool->IsPooled(e));
        first.push_back(e);
    }
    EXPECT_EQ(pool->WaitingCount("Bullet"), 0);
    EXPECT_EQ(pool->SpawnedCount("Bullet"), 3);
    world.Step(1.0 / 60);
    for (Entity* e : first) {
        Pool::Recycle(e);
        EXPECT_FALSE(e->ActiveSelf());
    }
    EXPECT_EQ(pool->WaitingCount("Bullet"), 3);
    for (int i = 0; i < 3; ++i) {
        Entity* e = Pool::Spawn("Bullet", {0, 0, 0}, Quat::Identity());
        // Reuse may happen in any order, so only membership is checked.
        EXPECT_NE(std::find(first.begin(), first.end(), e), first.end());
    }
    EXPECT_EQ(world.EntityCount(), entities);
}

TEST_F(Pools, EverySpawnStartsAfreshAtThePoseGivenBeforeActivation) {
    pool->CreatePool("Bullet", 1);
    Quat turned = Quat::Euler(0, 90, 0);
    Entity* e = pool->Spawn("Bullet", {1, 2, 3}, turned);
    auto* probe = e->GetComponent<SpawnProbe>();
    // Activation happens inside Spawn, so this is already set before a frame runs. Start waits for
    // the next step.
    EXPECT_EQ(probe->enabledAt, Vec3(1, 2, 3));
    world.Step(1.0 / 60);
    EXPECT_EQ(probe->starts, 1);
    EXPECT_EQ(probe->startedAt, Vec3(1, 2, 3));
    pool->Recycle(e);
    EXPECT_EQ(probe->disables, 1);
    // The pool holds a single instance, so the second spawn must return the same one.
    EXPECT_EQ(pool->Spawn("Bullet", {4, 5, 6}, Quat::Identity()), e);
    EXPECT_EQ(probe->enabledAt, Vec3(4, 5, 6));
    world.Step(1.0 / 60);
    // Over two spawns the instance is created once but enabled and started twice.
    EXPECT_EQ(probe->creates, 1);
    EXPECT_EQ(probe->enables, 2);
    EXPECT_EQ(probe->starts, 2);
    EXPECT_EQ(probe->startedAt, Vec3(4, 5, 6));
    // The first instance is still in use, so this spawn makes the pool grow. The typed form
    // returns the component instead of the entity.
    EXPECT_LT(Quat::Angle(pool->Spawn<SpawnProbe>("Bullet", {}, turned)->GetTransform().Rotation(),
                          turned),
              1e-3f);
}

TEST_F(Pools, AnEmptyPoolMakesMoreAndKeepsThem) {
    pool->CreatePool("Bullet", 1);
    Entity* a = pool->Spawn("Bullet", {}, Quat::Identity());
    Entity* b = pool->Spawn("Bullet", {}, Quat::Identity());
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(pool->IsPooled(b));
    pool->Recycle(a);
    pool->Recycle(b);
    // If the second call were counted, three would be waiting instead of two.
    pool->Recycle(b);  // twice does no harm
    EXPECT_EQ(pool->WaitingCount("Bullet"), 2);
}

TEST_F(Pools, RecyclingWhatDidNotComeFromAPoolDestroysIt) {
    // Without a pool, Spawn still makes an instance, but one that Recycle destroys instead of
    // keeping.
    Entity* loose = pool->Spawn("Bullet", {}, Quat::Identity());  // no pool for it yet
    ASSERT_NE(loose, nullptr);
    EXPECT_FALSE(pool->IsPooled(loose));
    // A Ref turns empty when its entity is destroyed, whereas the raw pointer could not be tested
    // afterwards.
    Ref<Entity> ref(loose);
    pool->Recycle(loose);
    Entity* plain = world.CreateEntity("Plain");
    Ref<Entity> plainRef(plain);
    Pool::Recycle(plain);
    // Destruction is checked only after a frame has been run.
    world.Step(1.0 / 60);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(plainRef);
    EXPECT_EQ(pool->Spawn("NoSuchTemplate", {}, Quat::Identity()), nullptr);
    EXPECT_FALSE(pool->CreatePool("NoSuchTemplate", 2));
}

TEST_F(Pools, AttachedInstancesComeBackToTheRootAndLostOnesAreForgotten) {
    pool->CreatePool("Bullet", 2);
    Entity* wall = world.CreateEntity("Wall");
    Entity* hole = pool->Spawn("Bullet", {}, Quat::Identity(), &wall->GetTransform());
    EXPECT_EQ(hole->GetTransform().Parent(), &wall->GetTransform());
    pool->Recycle(hole);
    // Staying under the wall would tie the waiting instance to the wall's lifetime.
    EXPECT_EQ(hole->GetTransform().Parent(), nullptr);
    Entity* again = pool->Spawn("Bullet", {}, Quat::Identity(), &wall->GetTransform());
    // The spawned child dies with its parent without ever being recycled, and the pool must drop
    // it from its count. `again` must not be used after this line.
    world.DestroyImmediate(wall);  // takes the attached instance along
    EXPECT_EQ(pool->SpawnedCount("Bullet"), 0);
    (void)again;
    EXPECT_NE(pool->Spawn("Bullet", {}, Quat::Identity()), nullptr);
}

TEST_F(Pools, PooledTriggersEnterAgainOnEverySpawn) {
    Entity* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    auto* log = zone->AddComponent<physics_test::ContactLog>();
    pool->CreatePool("Bullet", 1);
    Entity* e = pool->Spawn("Bullet", {0, 0, 0}, Quat::Identity());
    // The steps between the calls let each enter and exit be reported before the state changes
    // again. Recycling alone has to produce the exit, since nothing moves away.
    Steps(2);
    pool->Recycle(e);
    Steps(2);
    pool->Spawn("Bullet", {0, 0, 0}, Quat::Identity());
    Steps(2);
    // Instances carry the template's name with "(Clone)" added, which is what the log records.
    EXPECT_EQ(log->events,
              (std::vector<std::string>{"trigger-enter:Bullet(Clone)", "trigger-exit:Bullet(Clone)",
                                        "trigger-enter:Bullet(Clone)"}));
}

TEST_F(Pools, LoadingASceneEmptiesThePools) {
    pool->CreatePool("Bullet", 2);
    world.Scenes().AddScene("Next", R"({"objects": []})");
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Next"));
    EXPECT_FALSE(pool->HasPool("Bullet"));
    // With its pool gone, the name is handled like one that never had a pool.
    EXPECT_FALSE(pool->IsPooled(pool->Spawn("Bullet", {}, Quat::Identity())));
}

}  // namespace
