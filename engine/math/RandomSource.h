#pragma once
// A seeded random number source; every world owns one so runs repeat exactly.
#include <cstdint>
#include <memory>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 12345);
    ~RandomSource();
    // A copy goes on with the same sequence as the original.
    RandomSource(const RandomSource& other);
    RandomSource& operator=(const RandomSource& other);
    void Seed(std::uint64_t seed);

    float Value();                         // [0, 1]
    float Range(float min, float max);     // [min, max]
    int Range(int min, int maxExclusive);  // [min, max), min when the range is empty
    Vec3 InsideUnitSphere();
    Vec3 OnUnitSphere();
    Vec2 InsideUnitCircle();
    Quat Rotation();

private:
    // The generator lives in the .cpp: <random> is heavy and every world holds one of these.
    struct Generator;
    std::unique_ptr<Generator> engine_;
};

}  // namespace engine
