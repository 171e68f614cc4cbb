#pragma once
// An axis-aligned box in world space: a collider's bounds, a sandbox object's size.
#include "engine/math/Vec.h"

namespace engine {

struct Bounds {
    Vec3 center;
    Vec3 extents;  // half the size

    Bounds() = default;
    Bounds(const Vec3& center_, const Vec3& size) : center(center_), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vec3& min, const Vec3& max) {
        return Bounds((min + max) * 0.5f, max - min);
    }

    Vec3 Size() const { return extents * 2.0f; }
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    bool Contains(const Vec3& p) const;
    bool Intersects(const Bounds& other) const;
    void Encapsulate(const Vec3& point);
    void Encapsulate(const Bounds& other);
};

}  // namespace engine
