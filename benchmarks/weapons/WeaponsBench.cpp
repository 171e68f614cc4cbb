// Spawn-and-recycle cost per projectile, in a world with the game's weapons pool: a pooled
// instance taken and given back, a shot's own new copy (hit test included) made and destroyed,
// and a grenade thrown from inside its thrower's body. Each iteration is one frame's batch; the
// frame that follows is included.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/ObjectPool.h"
#include "weapons/BaseBulletScript.h"
#include "weapons/BaseGrenade.h"
#include "weapons/WeaponsPoolManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kBatch = 32;

struct Range {
    engine::World world;
    game::WeaponsPoolManager* pool = nullptr;
    Range() {
        engine::Log::SetEcho(false);
        world.MakeCurrent();
        // Something to shoot at, so the hit tests have a scene to look through.
        for (int i = 0; i < 20; ++i) {
            engine::Entity* e = world.CreateEntity("Crate");
            e->GetTransform().SetPosition({static_cast<float>(i * 3 - 30), 0, 40});
            e->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
        }
        engine::Entity* e = world.InstantiateTemplate("WeaponsPool");
        pool = e ? e->GetComponent<game::WeaponsPoolManager>() : nullptr;
        world.RunFrames(1, kFrame);
    }
};

void BM_PooledSpawnAndRecycle(benchmark::State& state, const char* templateName) {
    Range range;
    engine::ObjectPool& pools = *engine::ObjectPool::Of(range.world);
    if (!pools.HasPool(templateName)) {
        state.SkipWithError("no pool");
        return;
    }
    std::vector<engine::Entity*> out(kBatch);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            out[i] = pools.Spawn(templateName, {0, 1, 0}, engine::Quat::Identity());
        for (engine::Entity* e : out) pools.Recycle(e);
        range.world.Step(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK_CAPTURE(BM_PooledSpawnAndRecycle, SmallBullet, "Projectile_SmallBullet");
BENCHMARK_CAPTURE(BM_PooledSpawnAndRecycle, BulletParticles, "Effect_BulletParticles");

// What a shot of a small gun costs: a new copy, its hit test, then its end.
void BM_ShotCopyAndRecycle(benchmark::State& state, game::BulletType kind, bool hits,
                           float spacing) {
    Range range;
    if (!range.pool) {
        state.SkipWithError("no weapons pool");
        return;
    }
    // Aimed between the crates (a miss) or straight at one (its hit comes 0.02 s later).
    const engine::Vec3 from = hits ? engine::Vec3{0, 0, 0} : engine::Vec3{1.5f, 0, 0};
    std::vector<game::BaseBulletScript*> out(kBatch);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            // Shells with bodies are spread out: a batch in one spot would touch itself.
            engine::Vec3 at = from + engine::Vec3{0, spacing * static_cast<float>(i), 0};
            out[i] = range.pool->Shoot(kind, at, engine::Quat::Identity(), 1, true);
            out[i]->SetDamage(10);
        }
        for (auto* b : out) b->OnRecycle();
        range.world.Step(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK_CAPTURE(BM_ShotCopyAndRecycle, SmallBulletMiss, game::BulletType::SmallBullet, false,
                  0.0f);
// The hit test finds a crate (the damage that would follow 0.02 s later is not reached).
BENCHMARK_CAPTURE(BM_ShotCopyAndRecycle, SmallBulletHit, game::BulletType::SmallBullet, true, 0.0f);
BENCHMARK_CAPTURE(BM_ShotCopyAndRecycle, Missile, game::BulletType::Missile1, false, 3.0f);

// A thrown grenade leaving its thrower's hand, as the launchers throw it: a new copy, the first
// frame in which it is kept clear of the thrower's body, and its end.
void BM_ThrowFromInsideTheThrower(benchmark::State& state) {
    Range range;
    if (!range.pool) {
        state.SkipWithError("no weapons pool");
        return;
    }
    engine::Entity* body = range.world.CreateEntity("Thrower");
    auto* view = body->AddComponent<engine::NetworkView>();
    view->viewId = 1;
    auto* capsule = body->AddComponent<engine::CharacterController>();
    capsule->SetRadius(0.65f);
    capsule->SetHeight(3.4f);
    capsule->SetCenter({0, 1.7f, 0});
    engine::Entity* pickup = range.world.CreateEntity("Pickup", &body->GetTransform());
    auto* sphere = pickup->AddComponent<engine::SphereCollider>();
    sphere->SetTrigger(true);
    sphere->SetRadius(1.1f);
    range.world.Step(kFrame);
    std::vector<game::BaseGrenade*> out(kBatch);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            out[i] = range.pool->CreateBullet<game::BaseGrenade>(
                game::BulletType::Grenade, {0.1f, 1.2f + 0.3f * static_cast<float>(i), 0.3f},
                engine::Quat::Identity(), 1, true);
            out[i]->parentNetworkView = view;
            out[i]->Throw(40);
        }
        range.world.Step(kFrame);
        for (auto* g : out) g->OnRecycle();
        range.world.Step(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_ThrowFromInsideTheThrower);

}  // namespace

BENCHMARK_MAIN();
