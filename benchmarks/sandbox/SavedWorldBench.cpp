// The record of a large saved world: built from its objects, and read back from its text (the
// part of loading a save that grows with the world). A world of 5000 objects must read well
// within a second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/SavedGameInfo.h"
#include "sandbox/GameSavingManager.h"

namespace {

std::vector<game::InventoryItemRecord> World(int count) {
    std::vector<game::InventoryItemRecord> items;
    for (int i = 0; i < count; ++i) {
        game::InventoryItemRecord r;
        r.categoryId = static_cast<std::uint8_t>(i % 7);
        r.id = static_cast<std::uint8_t>(i % 200);
        r.prefabName = "Building_House";
        r.pos = {-600.0f + 0.237f * i, 0.125f * (i % 40), 900.0f - 0.311f * i};
        r.rot = {0, static_cast<float>(i % 360) + 0.5f, 0};
        items.push_back(r);
    }
    return items;
}

void BuildRecord(benchmark::State& state) {
    auto items = World(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            game::GameSavingManager::BuildRecord("BigParking", "Metropolis", items));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ReadRecord(benchmark::State& state) {
    std::string text = game::GameSavingManager::BuildRecord(
        "BigParking", "Metropolis", World(static_cast<int>(state.range(0))));
    state.counters["bytes"] = static_cast<double>(text.size());
    for (auto _ : state) benchmark::DoNotOptimize(game::GameSavingManager::ParseRecord(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BuildRecord)->Arg(100)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadRecord)->Arg(100)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
