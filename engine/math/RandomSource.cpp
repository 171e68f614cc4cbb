/*
 * Draws numbers, directions and points from one seeded 64-bit Mersenne Twister. Float draws go
 * through Value and integer ones use the engine directly, so both advance the same state, and
 * adding or removing a draw shifts what later calls return.
 */
#include "engine/math/RandomSource.h"

#include <cmath>
#include <random>

#include "engine/math/MathUtil.h"

namespace engine {

struct RandomSource::Generator {
    std::mt19937_64 engine;
};

RandomSource::RandomSource(std::uint64_t seed)
    : engine_(std::make_unique<Generator>(Generator{std::mt19937_64(seed)})) {}
RandomSource::~RandomSource() = default;
// Copies the generator itself, not the pointer, so the two sources then advance independently.
RandomSource::RandomSource(const RandomSource& other)
    : engine_(std::make_unique<Generator>(*other.engine_)) {}

RandomSource& RandomSource::operator=(const RandomSource& other) {
    *engine_ = *other.engine_;
    return *this;
}

void RandomSource::Seed(std::uint64_t seed) {
    engine_->engine.seed(seed);
}

float RandomSource::Value() {
    // The top 24 bits fit a float exactly, and dividing by 2^24 - 1 lets 1 itself come up.
    return static_cast<float>(engine_->engine() >> 40) / static_cast<float>((1ull << 24) - 1);
}

float RandomSource::Range(float min, float max) {
    return min + (max - min) * Value();
}

int RandomSource::Range(int min, int maxExclusive) {
    // Returns without drawing, so an empty range leaves the sequence where it was.
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(engine_->engine);
}

Vec3 RandomSource::OnUnitSphere() {
    // Equal slices of height on a sphere have equal area, so a uniform z spreads points evenly.
    float z = Range(-1.0f, 1.0f);
    float a = Range(0.0f, 2.0f * Math::Pi);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

Vec3 RandomSource::InsideUnitSphere() {
    // Volume grows with the cube of the radius; without the cube root, points would crowd the
    // centre.
    return OnUnitSphere() * std::cbrt(Value());
}

Vec2 RandomSource::InsideUnitCircle() {
    float a = Range(0.0f, 2.0f * Math::Pi);
    // The square root does the same for area.
    float r = std::sqrt(Value());
    return {r * std::cos(a), r * std::sin(a)};
}

Quat RandomSource::Rotation() {
    return Quat::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}

}  // namespace engine
