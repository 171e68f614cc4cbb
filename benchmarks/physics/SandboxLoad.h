#pragma once
// The load of a busy sandbox map, built twice: once with the engine's physics layer and once
// in a bare simulation world with the same bodies, casts, capsule sweeps and path walking.
#include <memory>
#include <vector>

#include "engine/core/World.h"

class dtNavMesh;

namespace physics_bench {

constexpr int kProps = 100;
constexpr int kCars = 10;
constexpr int kCharacters = 10;
constexpr int kRaysPerCharacter = 10;
constexpr int kAgents = 5;
constexpr float kMapSize = 300;
// Quads per side: 20 000 triangles 3 m across. A rolling floor needs no finer mesh; finer detail
// (buildings, rocks) comes with its own colliders.
constexpr int kMapQuads = 100;

// Our layer: a world with a map mesh, props, cars, characters and agents. Step() is one fixed
// step of it: the driving component's fixed-step callback (car inputs, character moves and
// rays), the physics step with its callbacks, and the agents' walk. The frame hooks of the
// world's other systems (rendering, audio, input) are left out.
class OurSandbox {
public:
    OurSandbox();
    void Step();
    engine::World& GetWorld() { return world_; }
    const dtNavMesh* NavMesh() const;
    double navMeshBuildSeconds = 0;

private:
    engine::World world_;
    engine::Component* driver_ = nullptr;
    std::vector<engine::Component*> walkers_;
};

// The same bodies in a bare simulation world, stepped by hand.
class BareSandbox {
public:
    explicit BareSandbox(const dtNavMesh* mesh);
    ~BareSandbox();
    void Step();

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace physics_bench
