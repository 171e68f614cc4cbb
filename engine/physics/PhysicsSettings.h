#pragma once
// The project's physics settings, read from content/physics.json once per world:
//
//   {
//     "gravity": [0, -9.81, 0],
//     "queriesHitTriggers": true,
//     "ignoreLayerCollisions": [["Player", "Ragdoll"], ["Water", 9]]
//   }
//
// Every layer collides with every other unless a pair is listed; layers are named as in
// engine::Layers or given by number. A missing file means the defaults.
#include <array>
#include <cstdint>
#include <string>

#include "engine/math/Vec.h"

namespace engine {

class LayerCollisionMatrix {
public:
    LayerCollisionMatrix() { masks_.fill(0xFFFFFFFFu); }
    bool Collides(int a, int b) const;
    void SetCollides(int a, int b, bool collides);
    // The layers that layer `a` collides with.
    std::uint32_t MaskOf(int a) const { return a >= 0 && a < 32 ? masks_[a] : 0u; }

private:
    std::array<std::uint32_t, 32> masks_;
};

struct PhysicsSettings {
    Vec3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    LayerCollisionMatrix matrix;

    // Reads `path`; a missing file keeps the defaults, a bad one logs why and keeps them too.
    static PhysicsSettings Load(const std::string& path);
};

}  // namespace engine
