#pragma once
// How the navigation mesh is built, read from content/navigation.json when it exists:
//   {"agentRadius": 0.25, "agentHeight": 1.0, "agentMaxClimb": 0.35, "agentMaxSlope": 45,
//    "cellSize": 0.15, "cellHeight": 0.1, "tileSize": 64, "layers": ["Default"]}
// `layers` selects which static colliders count as ground and obstacles.
#include <string>

#include "engine/core/LayerMask.h"

namespace engine {

struct NavMeshSettings {
    float agentRadius = 0.25f;
    float agentHeight = 1.0f;
    float agentMaxClimb = 0.35f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.15f;
    float cellHeight = 0.1f;
    int tileSize = 64;  // cells along a tile's side
    float maxEdgeLength = 12.0f;
    float maxSimplificationError = 1.3f;
    int minRegionSize = 4;  // cells
    int mergeRegionSize = 16;
    LayerMask layers = Layers::DefaultRaycastMask();

    // A missing file gives the defaults; a bad value logs why and keeps the default.
    static NavMeshSettings Load(const std::string& path);
};

}  // namespace engine
