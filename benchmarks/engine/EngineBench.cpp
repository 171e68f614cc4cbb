// Costs of the engine core that every frame and every spawn pays.
#include <benchmark/benchmark.h>

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace {

class EmptyUpdate : public engine::Component {
    TR_COMPONENT(EmptyUpdate, engine::Component)
public:
    void Update() override { benchmark::DoNotOptimize(this); }
};
TR_REGISTER_COMPONENT(EmptyUpdate)

class Payload : public engine::Component {
    TR_COMPONENT(Payload, engine::Component)
public:
    float speed = 1;
    int count = 3;
    std::string label = "part";
    engine::Vec3 offset{1, 2, 3};
    engine::Ref<engine::Transform> anchor;
    static void Reflect(engine::TypeBuilder<Payload>& t) {
        t.Field("speed", &Payload::speed)
            .Field("count", &Payload::count)
            .Field("label", &Payload::label)
            .Field("offset", &Payload::offset)
            .Field("anchor", &Payload::anchor);
    }
};
TR_REGISTER_COMPONENT(Payload)

// One frame with 10,000 components whose per-frame callback does nothing.
void BM_FrameDispatch10k(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 10000; ++i) world.CreateEntity("E")->AddComponent<EmptyUpdate>();
    world.Step(1.0 / 60);
    for (auto _ : state) world.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameDispatch10k)->Unit(benchmark::kMicrosecond);

// A 20-object template: a root, 19 descendants, a payload component on each.
void BM_Instantiate20ObjectTemplate(benchmark::State& state) {
    engine::World world;
    engine::Entity* root = world.Templates().Define("Prop20");
    root->AddComponent<Payload>();
    engine::Entity* parent = root;
    for (int i = 1; i < 20; ++i) {
        engine::Entity* child =
            world.Templates().AddChild(i % 4 == 0 ? *root : *parent, "Part" + std::to_string(i));
        child->AddComponent<Payload>()->anchor = &root->GetTransform();
        parent = child;
    }
    std::vector<engine::Entity*> spawned;
    spawned.reserve(1024);
    for (auto _ : state) {
        spawned.push_back(world.InstantiateTemplate("Prop20", {.position = engine::Vec3{1, 2, 3}}));
        if (spawned.size() == 1024) {
            state.PauseTiming();
            for (auto* e : spawned) world.DestroyImmediate(e);
            spawned.clear();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Instantiate20ObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
