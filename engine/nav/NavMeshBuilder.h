#pragma once
// Builds a tiled navigation mesh from triangles (Recast), ready for path queries (Detour).
#include <memory>

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshSettings.h"

class dtNavMesh;

namespace engine {

struct NavMeshData {
    ~NavMeshData();
    dtNavMesh* mesh = nullptr;
    NavMeshSettings settings;
    int tiles = 0;
    int polygons = 0;
};

class NavMeshBuilder {
public:
    // None when the geometry holds nothing to walk on.
    static std::shared_ptr<NavMeshData> Build(const NavGeometry& geometry,
                                              const NavMeshSettings& settings);
};

}  // namespace engine
