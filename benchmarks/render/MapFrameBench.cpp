// Frame time of a real map in play at 1280 x 720 in a window: client 1 of a ten-player PvP match
// on City, its nine opponents standing in a loose crowd in front of it, every character the
// game's own, under the whole game window (controls, clock, counters, health, weapon corner and
// name tags). The time is client 1's own frame (its world's step and the picture shown); the
// other nine worlds step between its frames, outside the measure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "benchmarks/support/TenClientMatch.h"
#include "character/CharacterMotor.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/Gl.h"
#include "engine/window/Window.h"
#include "ui/HUDManager.h"

namespace {

using benchsupport::TenClientMatch;

game::CharacterMotor* OwnCharacter(benchsupport::Client& c) {
    engine::World::Scope scope(*c.world);
    game::GameController* match = game::GameController::instance;
    return match ? game::CharacterMotor::Of(match->OurPlayer.Get()) : nullptr;
}

// Every opponent steps (on its own client) to a place 6 to 14 m ahead of client 1's camera.
bool GatherInView(TenClientMatch& match) {
    game::CharacterMotor* viewer = OwnCharacter(match.At(0));
    engine::Vec3 at, ahead;
    {
        engine::World::Scope scope(*match.At(0).world);
        engine::Camera* camera = engine::Camera::Main();
        if (!viewer || !camera) return false;
        at = viewer->GetTransform().Position();
        ahead = camera->GetTransform().Forward();
    }
    ahead.y = 0;
    ahead = ahead.Normalized();
    engine::Vec3 side{ahead.z, 0, -ahead.x};
    for (int i = 1; i < match.Clients(); ++i) {
        game::CharacterMotor* other = OwnCharacter(match.At(i));
        if (!other) return false;
        engine::World::Scope scope(*match.At(i).world);
        float row = static_cast<float>((i - 1) / 3);
        float column = static_cast<float>((i - 1) % 3) - 1;
        other->GetTransform().SetPosition(at + ahead * (6 + 4 * row) +
                                          side * (3 * column + 0.7f * row) +
                                          engine::Vec3{0, 0.2f, 0});
    }
    return true;
}

void BM_MapFrame(benchmark::State& state) {
    static std::string error;
    static std::unique_ptr<engine::Window> window = [] {
        engine::WindowOptions options;
        options.title = "bench_render";
        options.vsync = false;
        return engine::Window::Open(options, error);
    }();
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    static std::unique_ptr<TenClientMatch> match = [] {
        auto m = std::make_unique<TenClientMatch>(false);
        if (!window->Attach(*m->At(0).world, error)) return std::unique_ptr<TenClientMatch>();
        if (!m->Gather(60 * 60)) return std::unique_ptr<TenClientMatch>();
        for (int i = 0; i < 60; ++i) m->Frame(nullptr);
        if (!GatherInView(*m)) return std::unique_ptr<TenClientMatch>();
        // The poses reach every copy; uploads and caches fill.
        for (int i = 0; i < 120; ++i) {
            window->PumpEvents();
            m->Frame(nullptr);
            // TR_BENCH_SHOT=FILE.png keeps a picture of what is measured.
            if (const char* shot = std::getenv("TR_BENCH_SHOT"); shot && i == 119)
                window->SaveScreenshot(shot, error);
            window->Present();
        }
        return m;
    }();
    if (!match) {
        state.SkipWithError(("the match did not come together in the window: " + error).c_str());
        return;
    }
    std::vector<double> frameMs;
    for (auto _ : state) {
        window->PumpEvents();
        double seconds = 0;
        match->Frame(&seconds, 0);
        auto shown = std::chrono::steady_clock::now();
        window->Present();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - shown).count();
        state.SetIterationTime(seconds);
        frameMs.push_back(seconds * 1e3);
    }
    engine::World& world = *match->At(0).world;
    engine::World::Scope scope(world);
    if (!frameMs.empty()) {
        double total = 0;
        for (double ms : frameMs) total += ms;
        auto middle = frameMs.begin() + static_cast<long>(frameMs.size() / 2);
        std::nth_element(frameMs.begin(), middle, frameMs.end());
        state.counters["median_frame_ms"] = *middle;
        state.counters["fps"] = 1e3 * static_cast<double>(frameMs.size()) / total;
    }
    const engine::RenderStats* stats = world.System<engine::RenderSystem>()->Stats();
    state.counters["triangles"] = static_cast<double>(stats ? stats->triangles : 0);
    state.counters["draws"] = static_cast<double>(stats ? stats->drawCalls : 0);
    game::HUDManager* tags = game::HUDManager::instance;
    state.counters["name_tags"] = tags ? static_cast<double>(tags->huds.size()) : 0;
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}
BENCHMARK(BM_MapFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
