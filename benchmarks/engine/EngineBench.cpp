// Costs of the engine core that every frame and every spawn pays.
#include <benchmark/benchmark.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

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

// What game code asks every frame: the main camera (camera rigs, name plates) and the ears.
class FrameQueries : public engine::Component {
    TR_COMPONENT(FrameQueries, engine::Component)
public:
    void Update() override {
        benchmark::DoNotOptimize(engine::Camera::Main());
        benchmark::DoNotOptimize(engine::AudioListener::Active());
    }
};
TR_REGISTER_COMPONENT(FrameQueries)

// One headless frame of a world the size of the biggest maps (about 3,000 objects, most of them
// drawn meshes in nested groups) with a camera, a sun, a listener, a screen interface of a few
// controls and a handful of objects asking for the camera every frame. The systems' per-frame
// look-ups of cameras, canvases and listeners must not grow with the number of objects.
void BM_CitySizedFrame(benchmark::State& state) {
    engine::World world;
    world.MakeCurrent();
    engine::Entity* camera = world.CreateEntity("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<engine::AudioListener>();
    world.CreateEntity("Sun")->AddComponent<engine::Light>();
    world.CreateEntity("Environment")->AddComponent<engine::RenderSettings>();
    for (int block = 0; block < 300; ++block) {
        engine::Entity* group = world.CreateEntity("Block");
        for (int i = 0; i < 9; ++i) {
            engine::Entity* part = world.CreateEntity("Part", &group->GetTransform());
            part->GetTransform().SetLocalPosition({static_cast<float>(i), 0, 0});
            part->AddComponent<engine::MeshRenderer>()->SetMesh("Box");
        }
    }
    engine::Entity* canvas = world.CreateEntity("Canvas");
    canvas->AddComponent<engine::Canvas>();
    for (int i = 0; i < 12; ++i) {
        engine::Entity* control = world.CreateEntity("Control", &canvas->GetTransform());
        control->AddComponent<engine::RectTransform>()->SetSizeDelta({80, 30});
        control->AddComponent<engine::Image>();
    }
    for (int i = 0; i < 8; ++i) world.CreateEntity("Watcher")->AddComponent<FrameQueries>();
    world.Step(1.0 / 60);
    for (auto _ : state) world.Step(1.0 / 60);
    state.counters["objects"] = static_cast<double>(world.EntityCount());
}
BENCHMARK(BM_CitySizedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
