#pragma once
// Triangles for mesh colliders and the navigation mesh. Front faces wind clockwise seen from
// outside (the normal (b - a) x (c - a) points out), as the renderer draws them.
#include <memory>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

struct CollisionMesh {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;  // three vertex indices per triangle

    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
    // False (with the reason) when an index is out of range or the list is not in threes.
    bool IsValid(std::string* why = nullptr) const;
};

}  // namespace engine
