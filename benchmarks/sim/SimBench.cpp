// The cost of one frame of one client world in a match of ten clients on one in-process room
// server, PvP on City, each character played by its autopilot: the figure that says how many
// simulated players one core can carry. Every world steps in turn on one thread, as the game
// binary's --clients runs do; the time reported is that of one world's frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "benchmarks/support/TenClientMatch.h"

namespace {

using benchsupport::kMap;
using benchsupport::TenClientMatch;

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
    // Let the last setting's shots and effects die away before measuring.
    for (int i = 0; i < 3 * 60; ++i) match->Frame(nullptr);
    double total = 0;
    for (auto _ : state) {
        double worlds = 0;
        match->Frame(&worlds);
        // One world's share of the frame.
        state.SetIterationTime(worlds / match->Clients());
        total += worlds;
    }
    state.counters["worlds"] = match->Clients();
    state.counters["frame_all_worlds_ms"] =
        benchmark::Counter(total * 1e3 / static_cast<double>(state.iterations()));
}
// armed:0 — the characters only (walking, jumping, flying, aiming); armed:1 — with their weapons
// firing, grenades thrown and projectiles flying.
BENCHMARK(BM_ClientWorldFrame)
    ->ArgName("armed")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
