/*
 * Sets up a world with a started weapons pool and builds the boxes, victims and views that weapon
 * tests shoot with and at. SetUp makes the world current before it adds the pool, and the test
 * stops there if the pool is null. TearDown then reads the world's log, so an error logged at any
 * point fails the test.
 */
#include "WeaponsFixture.h"

#include "core/DamageReciver2.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/BoxCollider.h"

namespace weaponstest {

TR_REGISTER_COMPONENT(TestVictim)
TR_REGISTER_COMPONENT(TestSandboxObject)

using namespace engine;

game::WeaponsPoolManager* AddWeaponsPool(World& world) {
    World::Scope scope(world);
    Entity* e = world.InstantiateTemplate("WeaponsPool");
    if (!e) return nullptr;
    world.RunFrames(1, kFrame);  // its start prepares the pools
    return e->GetComponent<game::WeaponsPoolManager>();
}

// The name must match exactly, suffix included. The first pass takes root objects and the second
// only those with a parent, so no copy is counted twice.
int LiveCopies(World& world, const std::string& templateName) {
    int n = 0;
    const std::string name = templateName + "(Clone)";
    for (Entity* e : world.RootEntities())
        if (e->name == name && e->ActiveInHierarchy() && !e->IsDestroyRequested()) ++n;
    // Holes stick to what they hit, so they are not at the root.
    for (auto& [seq, e] : world.AllEntities())
        if (e->name == name && e->GetTransform().Parent() && e->ActiveInHierarchy() &&
            !e->IsDestroyRequested())
            ++n;
    return n;
}

void WeaponsTest::SetUp() {
    Log::SetEcho(false);
    world.MakeCurrent();
    pool = AddWeaponsPool(world);
    ASSERT_NE(pool, nullptr);
}

void WeaponsTest::TearDown() {
    for (const auto& line : world.Logs().Lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    Log::SetEcho(true);
}

Entity* WeaponsTest::Ground(float topY) {
    // The box is 1 high, so its centre goes half a unit below the wanted top: topY 0 spans -1 to
    // 0.
    return Box({0, topY - 0.5f, 0}, {200, 1, 200});
}

Entity* WeaponsTest::Box(Vec3 centre, Vec3 size) {
    Entity* e = world.CreateEntity("Box");
    e->GetTransform().SetPosition(centre);
    e->AddComponent<BoxCollider>()->SetSize(size);
    return e;
}

TestVictim* WeaponsTest::Victim(Vec3 centre, Vec3 size, const std::string& tag, int viewId) {
    Entity* e = Box(centre, size);
    e->name = "Victim";
    e->tag = tag;
    // An identifier of 0 means a victim without a network view.
    if (viewId != 0) e->AddComponent<NetworkView>()->viewId = viewId;
    auto* victim = e->AddComponent<TestVictim>();
    e->AddComponent<game::DamageReciver2>();
    return victim;
}

NetworkView* WeaponsTest::View(int viewId) {
    Entity* e = world.CreateEntity("Shooter");
    auto* view = e->AddComponent<NetworkView>();
    view->viewId = viewId;
    return view;
}

}  // namespace weaponstest
