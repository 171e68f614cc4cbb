#pragma once
// A half-line from an origin along a unit direction: what a camera casts through a screen
// point and what ray casts take.
#include "engine/math/Vec.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction = Vec3::Forward();
    Ray() = default;
    Ray(const Vec3& o, const Vec3& d) : origin(o), direction(d.Normalized()) {}
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
