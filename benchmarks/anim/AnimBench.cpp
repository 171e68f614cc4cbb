// Cost of animating characters: a two-layer machine whose clips swing four limbs and fire a
// shot event, advanced once a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace {

// Receives the shot events. Reflect registers the method under the name "Shot", the same text the
// Attack clip gives as its event's function, so renaming one means renaming the other.
class ShotCounter : public engine::Component {
    TR_COMPONENT(ShotCounter, engine::Component)
public:
    int shots = 0;
    void Shot() { ++shots; }
    static void Reflect(engine::TypeBuilder<ShotCounter>& t) {
        t.Method("Shot", &ShotCounter::Shot);
    }
};
TR_REGISTER_COMPONENT(ShotCounter)

constexpr const char* kCharacter = R"({
  "parameters": [{"name": "ActionID", "type": "float"}, {"name": "IsAttack", "type": "bool"}],
  "clips": {
    "Idle": {"length": 2, "loop": true, "curves": [
        {"path": "ArmL", "property": "rotation", "keys": [[0, 0, 0, 5], [1, 0, 0, -5], [2, 0, 0, 5]]},
        {"path": "ArmR", "property": "rotation", "keys": [[0, 0, 0, -5], [1, 0, 0, 5], [2, 0, 0, -5]]}]},
    "Run": {"length": 0.6, "loop": true, "curves": [
        {"path": "LegL", "property": "rotation", "keys": [[0, 35, 0, 0], [0.3, -35, 0, 0], [0.6, 35, 0, 0]]},
        {"path": "LegR", "property": "rotation", "keys": [[0, -35, 0, 0], [0.3, 35, 0, 0], [0.6, -35, 0, 0]]},
        {"path": "ArmL", "property": "rotation", "keys": [[0, -30, 0, 0], [0.3, 30, 0, 0], [0.6, -30, 0, 0]]},
        {"path": "ArmR", "property": "rotation", "keys": [[0, 30, 0, 0], [0.3, -30, 0, 0], [0.6, 30, 0, 0]]},
        {"path": "", "property": "position", "keys": [[0, 0, 0, 0], [0.15, 0, 0.05, 0], [0.3, 0, 0, 0],
                                                    [0.45, 0, 0.05, 0], [0.6, 0, 0, 0]]}]},
    "Attack": {"length": 0.2, "loop": true, "events": [{"time": 0.05, "function": "Shot"}],
               "curves": [{"path": "ArmR", "property": "rotation", "keys": [[0, -80, 0, 0], [0.1, -90, 0, 0], [0.2, -80, 0, 0]]}]}},
  "layers": [
    {"name": "Base", "states": [
        {"name": "Idle", "clip": "Idle", "transitions": [{"to": "Run", "duration": 0.1,
            "conditions": [{"parameter": "ActionID", "mode": "greater", "threshold": 0.5}]}]},
        {"name": "Run", "clip": "Run", "transitions": [{"to": "Idle", "duration": 0.1,
            "conditions": [{"parameter": "ActionID", "mode": "less", "threshold": 0.5}]}]}]},
    {"name": "TopLayer", "states": [
        {"name": "Idle", "transitions": [{"to": "Attack", "duration": 0.05,
            "conditions": [{"parameter": "IsAttack", "mode": "if"}]}]},
        {"name": "Attack", "clip": "Attack", "transitions": [{"to": "Idle", "duration": 0.05,
            "conditions": [{"parameter": "IsAttack", "mode": "ifNot"}]}]}]}]
})";

// The animation phase of one frame of a world of N running, shooting characters.
void BM_AnimateCharacters(benchmark::State& state) {
    engine::World world;
    // Stored under the name "Character", which the animators' controller references below use.
    world.System<engine::AnimationSystem>()->Library().AddControllerFromJson("Character",
                                                                             kCharacter);
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        engine::Entity* body = world.CreateEntity("Body");
        // The limb names are the paths used by the clips' curves, and the limbs are children of
        // the body that holds the animator. A name that matched no path would leave its curves
        // with nothing to move.
        for (const char* limb : {"ArmL", "ArmR", "LegL", "LegR"})
            world.CreateEntity(limb, &body->GetTransform());
        // The counter sits on the same entity as the animator whose clip fires the event.
        body->AddComponent<ShotCounter>();
        auto* a = body->AddComponent<engine::Animator>();
        a->controller = engine::AssetRef<engine::AnimatorController>("Character");
        // 1 is above the 0.5 threshold, so the base layer goes from Idle to Run, and the way back,
        // which needs less than 0.5, stays closed.
        a->SetFloat("ActionID", 1);
        // Sends the top layer from Idle to Attack and keeps it there, since the return needs the
        // flag to be false. Both layers therefore have a clip to play during the timed loop.
        a->SetBool("IsAttack", true);
        animators.push_back(a);
    }
    // Two whole frames run untimed, so first-frame work is kept out of the measurement.
    world.RunFrames(2);
    // The animation phase alone; the rest of the frame belongs to other systems.
    auto* animation = world.System<engine::AnimationSystem>();
    engine::World::Scope scope(world);
    // At 60 steps a second the 0.2 second Attack clip loops every 12 iterations and the 0.6 second
    // Run clip every 36, so a long run averages over steps with and without a shot event.
    for (auto _ : state) animation->OnAnimationUpdate(1.0 / 60);
    // Seconds per character per frame.
    state.counters["perCharacter"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Both sizes use the same setup, so comparing perCharacter shows whether the cost of one character
// holds as the crowd grows. That counter is time divided by iterations times characters: 1,000
// iterations with 10 characters in 0.05 seconds give 5 microseconds.
BENCHMARK(BM_AnimateCharacters)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
