// One fixed step of a full sandbox load: (a) through the engine's physics layer, (b) with the
// same bodies in a bare simulation world. Prints both and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SandboxLoad.h"

namespace {

physics_bench::OurSandbox& Ours() {
    static auto* sandbox = new physics_bench::OurSandbox();
    return *sandbox;
}

void BM_SandboxStepOurLayer(benchmark::State& state) {
    auto& sandbox = Ours();
    sandbox.GetWorld().MakeCurrent();
    for (auto _ : state) sandbox.Step();
    state.counters["navmesh_build_ms"] = sandbox.navMeshBuildSeconds * 1000;
}
BENCHMARK(BM_SandboxStepOurLayer)->Unit(benchmark::kMicrosecond)->MinTime(3);

void BM_SandboxStepBare(benchmark::State& state) {
    static auto* bare = new physics_bench::BareSandbox(Ours().NavMesh());
    for (auto _ : state) bare->Step();
}
BENCHMARK(BM_SandboxStepBare)->Unit(benchmark::kMicrosecond)->MinTime(3);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // One figure per benchmark: the run itself, or the median of repetitions.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    // The two loads are measured in turns, several times, so that a busy machine weighs on
    // both alike; the figures are the medians. Arguments given on the command line win.
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=5";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    if (argc == 1) args.insert(args.end(), {repetitions, interleave, aggregates});
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ours = reporter.times.find("BM_SandboxStepOurLayer");
    auto bare = reporter.times.find("BM_SandboxStepBare");
    if (ours != reporter.times.end() && bare != reporter.times.end() && bare->second > 0)
        std::printf("sandbox step: our layer %.1f us, bare %.1f us, ratio %.2f\n", ours->second,
                    bare->second, ours->second / bare->second);
    benchmark::Shutdown();
    return 0;
}
