#include "engine/math/RandomSource.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {

float RandomSource::Value() {
    return static_cast<float>(engine_() >> 40) / static_cast<float>((1ull << 24) - 1);
}

float RandomSource::Range(float min, float max) {
    return min + (max - min) * Value();
}

int RandomSource::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(engine_);
}

Vec3 RandomSource::OnUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float a = Range(0.0f, 2.0f * Math::Pi);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

Vec3 RandomSource::InsideUnitSphere() {
    return OnUnitSphere() * std::cbrt(Value());
}

Vec2 RandomSource::InsideUnitCircle() {
    float a = Range(0.0f, 2.0f * Math::Pi);
    float r = std::sqrt(Value());
    return {r * std::cos(a), r * std::sin(a)};
}

Quat RandomSource::Rotation() {
    return Quat::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}

}  // namespace engine
