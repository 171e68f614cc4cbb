#pragma once
// A rolling map-sized ground of triangles, shared by both sandboxes.
#include <memory>

#include "engine/physics/CollisionMesh.h"

namespace physics_bench {

std::shared_ptr<engine::CollisionMesh> MakeTerrain(float size, int quads);
float TerrainHeight(float x, float z);

}  // namespace physics_bench
