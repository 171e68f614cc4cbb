// Frame time of the Showcase scene with ten characters' worth of meshes (about 5,000 triangles
// each) at 1280 x 720 in a window: what the game's busiest screens ask of the renderer. The
// argument: 1 draws round shapes as the game does, at the coarsest detail that is true to a
// pixel; 0 draws every triangle of every mesh however small it is on screen.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/Gl.h"
#include "engine/window/Window.h"

using namespace engine;

namespace {

// CPU time of the whole process (every rasteriser thread too), in milliseconds.
double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// A toy figure of about 5,000 triangles: head, body, arms, legs, hat.
void AddCharacter(World& world, Vec3 at, const std::shared_ptr<Material>& skin) {
    static auto head = MeshPrimitives::Sphere(40, 30);  // 2,320 triangles
    static auto body = MeshPrimitives::Capsule(32);     // 1,024
    static auto limb = MeshPrimitives::Capsule(20);     // 400 each
    static auto hat = MeshPrimitives::Cone(48);         // 96
    Entity* root = world.CreateEntity("Character");
    root->GetTransform().SetPosition(at);
    auto part = [&](const std::shared_ptr<Mesh>& mesh, Vec3 position, Vec3 scale) {
        Entity* e = world.CreateEntity("Part", &root->GetTransform());
        e->GetTransform().SetLocalPosition(position);
        e->GetTransform().SetLocalScale(scale);
        auto* r = e->AddComponent<MeshRenderer>();
        r->SetMesh(mesh);
        r->SetMaterial(skin);
    };
    part(head, {0, 1.55f, 0}, {0.6f, 0.6f, 0.6f});
    part(body, {0, 0.95f, 0}, {0.55f, 0.35f, 0.4f});
    part(limb, {-0.38f, 1.0f, 0}, {0.16f, 0.3f, 0.16f});
    part(limb, {0.38f, 1.0f, 0}, {0.16f, 0.3f, 0.16f});
    part(limb, {-0.14f, 0.35f, 0}, {0.18f, 0.35f, 0.18f});
    part(limb, {0.14f, 0.35f, 0}, {0.18f, 0.35f, 0.18f});
    part(hat, {0, 1.95f, 0}, {0.5f, 0.35f, 0.5f});
}

void BM_ShowcaseFrame(benchmark::State& state) {
    // One window for every run the benchmark library makes of this function.
    static std::string error;
    static std::unique_ptr<Window> window = [] {
        WindowOptions options;
        options.title = "bench_render";
        options.vsync = false;
        return Window::Open(options, error);
    }();
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    World world;
    world.MakeCurrent();
    if (!window->Attach(world, error) || !world.Scenes().LoadSceneNow("Showcase")) {
        state.SkipWithError(("cannot render the Showcase: " + error).c_str());
        return;
    }
    auto skin = std::getenv("TR_BENCH_PLAIN") ? Material::Default()
                                              : Material::Find("Showcase_BlueStripes");
    for (int i = 0; i < 10; ++i)
        AddCharacter(world, {-6.5f + 1.4f * i, 0, -1.8f + 0.6f * (i % 2)}, skin);
    world.System<RenderSystem>()->Renderer()->SetDetailLevels(state.range(0) != 0);
    for (int i = 0; i < 10; ++i) world.Step(1.0 / 60);  // uploads and caches first

    double cpuStart = ProcessCpuMs();
    std::vector<double> frameMs;
    frameMs.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        window->PumpEvents();
        world.Step(1.0 / 60);
        // As the game does; the swap waits for the rasteriser to finish the frame.
        window->Present();
        frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    double cpuPerFrame = (ProcessCpuMs() - cpuStart) /
                         static_cast<double>(std::max<long long>(state.iterations(), 1));
    const RenderStats* stats = world.System<RenderSystem>()->Stats();
    // What a frame costs in all threads together: a figure the machine's load does not change.
    state.counters["process_cpu_ms"] = cpuPerFrame;
    // The middle frame: a figure that a few frames slowed by the rest of the machine do not move.
    if (!frameMs.empty()) {
        auto middle = frameMs.begin() + static_cast<long>(frameMs.size() / 2);
        std::nth_element(frameMs.begin(), middle, frameMs.end());
        state.counters["median_frame_ms"] = *middle;
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = static_cast<double>(stats ? stats->triangles : 0);
    state.counters["draws"] = static_cast<double>(stats ? stats->drawCalls : 0);
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}
BENCHMARK(BM_ShowcaseFrame)
    ->ArgName("detail_levels")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
