#pragma once
// A seeded random number source; every world owns one so runs repeat exactly.
#include <cstdint>
#include <random>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 12345) : engine_(seed) {}
    void Seed(std::uint64_t seed) { engine_.seed(seed); }

    float Value();                         // [0, 1]
    float Range(float min, float max);     // [min, max]
    int Range(int min, int maxExclusive);  // [min, max), min when the range is empty
    Vec3 InsideUnitSphere();
    Vec3 OnUnitSphere();
    Vec2 InsideUnitCircle();
    Quat Rotation();

private:
    std::mt19937_64 engine_;
};

}  // namespace engine
