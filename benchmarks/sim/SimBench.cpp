// The cost of one frame of one client world in a match of ten clients on one in-process room
// server, PvP on City, each character played by its autopilot: the figure that says how many
// simulated players one core can carry. Every world steps in turn on one thread, as the game
// binary's --clients runs do; the time reported is that of one world's frame. Beside it, four
// clients fighting the most zombies a survival match keeps about, on ZArena1.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "ai/ZombieManager.h"
#include "benchmarks/support/TenClientMatch.h"

namespace {

using benchsupport::kMap;
using benchsupport::MatchSetup;
using benchsupport::TenClientMatch;

constexpr MatchSetup kSurvival{4, game::GameMode::ZombieSurvival, game::MapID::ZArena1, "ZArena1"};

int ZombiesOn(TenClientMatch& match) {
    engine::World& world = *match.At(0).world;
    engine::World::Scope scope(world);
    return game::ZombieManager::AliveZombiesCount(world);
}

// One world's frames, as the drivers steer (if any are seated), reported per world.
void MeasureWorldFrames(benchmark::State& state, TenClientMatch& match) {
    // Let the last setting's shots and effects die away before measuring.
    for (int i = 0; i < 3 * 60; ++i) match.Frame(nullptr);
    double total = 0;
    int frame = 0;
    for (auto _ : state) {
        double worlds = 0;
        match.Steer(frame++);
        match.Frame(&worlds);
        // One world's share of the frame.
        state.SetIterationTime(worlds / match.Clients());
        total += worlds;
    }
    state.counters["worlds"] = match.Clients();
    state.counters["frame_all_worlds_ms"] =
        benchmark::Counter(total * 1e3 / static_cast<double>(state.iterations()));
}

void BM_ClientWorldFrame(benchmark::State& state) {
    static std::unique_ptr<TenClientMatch> match = [] {
        auto m = std::make_unique<TenClientMatch>();
        if (!m->Gather(60 * 60)) {
            std::fprintf(stderr, "bench_sim: the ten clients never met on %s\n", kMap);
            return std::unique_ptr<TenClientMatch>();
        }
        // The autopilots spread out and start fighting before anything is measured.
        for (int i = 0; i < 5 * 60; ++i) m->Frame(nullptr);
        return m;
    }();
    if (!match) {
        state.SkipWithError("the match did not come together");
        return;
    }
    match->Arm(state.range(0) != 0);
    if (state.range(0) == 2 && !match->Seated() && !match->SeatDrivers()) {
        state.SkipWithError("the drivers did not get in");
        return;
    }
    MeasureWorldFrames(state, *match);
}
// armed:0 — the characters only (walking, jumping, flying, aiming); armed:1 — with their weapons
// firing, grenades thrown and projectiles flying; armed:2 — armed, with six of the ten driving
// cars and two flying aircraft (it comes last: the drivers stay seated).
BENCHMARK(BM_ClientWorldFrame)
    ->ArgName("armed")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

// Four clients among the most zombies a survival match keeps about at once.
void BM_ZombieSurvivalFrame(benchmark::State& state) {
    static std::unique_ptr<TenClientMatch> match = [] {
        auto m = std::make_unique<TenClientMatch>(true, kSurvival);
        if (!m->Gather(60 * 60)) return std::unique_ptr<TenClientMatch>();
        for (int i = 0; i < 60 * 60 && ZombiesOn(*m) < game::ZombieManager::kMaxZombies; ++i)
            m->Frame(nullptr);
        return m;
    }();
    if (!match || ZombiesOn(*match) < game::ZombieManager::kMaxZombies) {
        state.SkipWithError("the survival match never had all its zombies");
        return;
    }
    match->Arm(state.range(0) != 0);
    MeasureWorldFrames(state, *match);
    state.counters["zombies"] = ZombiesOn(*match);
}
BENCHMARK(BM_ZombieSurvivalFrame)
    ->ArgName("armed")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
