#pragma once
// The triangles a navigation mesh is built from: every static, solid collider of the world on
// the selected layers (bodies, triggers and character capsules move and are left out).
#include <cstdint>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

class PhysicsWorld;

struct NavGeometry {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;
    Vec3 min, max;

    static NavGeometry FromColliders(PhysicsWorld& physics, LayerMask layers);
    int VertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
    bool Empty() const { return triangles.empty(); }
    // Identifies the geometry, so a cached mesh is reused only for the same triangles.
    std::uint64_t Hash() const;

    void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
    // Adds a closed convex solid's faces turned outwards (so tops count as floor).
    void AddBox(const Vec3& centre, const Vec3& half, const Quat& rotation);
};

}  // namespace engine
