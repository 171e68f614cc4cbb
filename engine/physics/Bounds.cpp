/*
 * Tests and grows an axis-aligned box held as a centre and half-extents; faces count as inside, so
 * boxes that only touch intersect.
 */
#include "engine/physics/Bounds.h"

#include <cmath>

namespace engine {

bool Bounds::Contains(const Vec3& p) const {
    return std::fabs(p.x - center.x) <= extents.x && std::fabs(p.y - center.y) <= extents.y &&
           std::fabs(p.z - center.z) <= extents.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vec3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z &&
           b0.z <= a1.z;
}

// Rebuilt from both corners, since growing one side moves the centre too.
void Bounds::Encapsulate(const Vec3& point) {
    *this = FromMinMax(Vec3::Min(Min(), point), Vec3::Max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(Vec3::Min(Min(), other.Min()), Vec3::Max(Max(), other.Max()));
}

}  // namespace engine
