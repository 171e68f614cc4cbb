/*
 * Turns a triangle list into a tiled Detour mesh by way of Recast's voxel pipeline. Build converts
 * the settings from world units to cells, lays a grid of tiles over the x/z bounds and marks the
 * triangles flat enough to walk on. BuildTile then runs the pipeline for one tile at a time, and
 * the block it returns is handed to the mesh, which owns it from there. A tile that is empty or
 * fails is skipped and leaves a gap; the build gives null when no tile is left.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

NavMeshData::~NavMeshData() {
    // Frees the tiles as well, since they were added with DT_TILE_FREE_DATA.
    if (mesh) dtFreeNavMesh(mesh);
}

namespace {
// A default query filter passes polygons that have some flag set; those left at 0 are not found.
constexpr unsigned short kWalkableFlag = 1;
// Detour's own upper limit; dtCreateNavMeshData refuses more.
constexpr int kVertsPerPoly = 6;

// Frees Recast's intermediate results whatever way a tile build ends.
struct TileScratch {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* polys = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~TileScratch() {
        // Recast's free functions accept null, so a build may stop at any stage.
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

// Rounds up: 5 gives 8, 8 stays 8, and values below 1 give 1.
int NextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Rounds down: 8 and 9 both give 3, and values below 2 give 0.
int Log2(int v) {
    int r = 0;
    while ((1 << (r + 1)) <= v) ++r;
    return r;
}

// One tile of the mesh; none when nothing walkable falls inside it.
bool BuildTile(rcContext& ctx, const rcConfig& base, const NavGeometry& g, int tx, int ty,
               const NavMeshSettings& s, const std::vector<unsigned char>& areas,
               std::vector<int>& scratchTris, std::vector<unsigned char>& scratchAreas,
               unsigned char*& data, int& size, int& polyCount) {
    rcConfig cfg = base;
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    // The tile is widened by the border so that erosion and regions at its edge see the
    // neighbour's ground and the tiles meet. With cells of 0.15, 64 cells per tile and a border of
    // 5, tile 1 spans 9.6 to 19.2 from the origin but reads 8.85 to 19.95.
    cfg.bmin[0] = base.bmin[0] + tx * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmin[2] = base.bmin[2] + ty * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = base.bmin[0] + (tx + 1) * tileWorld + cfg.borderSize * cfg.cs;
    cfg.bmax[2] = base.bmin[2] + (ty + 1) * tileWorld + cfg.borderSize * cfg.cs;
    cfg.bmin[1] = base.bmin[1];
    cfg.bmax[1] = base.bmax[1];

    // Only the triangles that reach into this tile.
    scratchTris.clear();
    // Runs parallel to scratchTris, with one area per three indices. Both vectors are reused from
    // tile to tile to save allocations.
    scratchAreas.clear();
    const float* v = g.vertices.data();
    for (int t = 0; t < g.TriangleCount(); ++t) {
        const int* tri = &g.triangles[t * 3];
        float minX = std::min({v[tri[0] * 3], v[tri[1] * 3], v[tri[2] * 3]});
        float maxX = std::max({v[tri[0] * 3], v[tri[1] * 3], v[tri[2] * 3]});
        float minZ = std::min({v[tri[0] * 3 + 2], v[tri[1] * 3 + 2], v[tri[2] * 3 + 2]});
        float maxZ = std::max({v[tri[0] * 3 + 2], v[tri[1] * 3 + 2], v[tri[2] * 3 + 2]});
        // Compares bounding rectangles on x and z, so a triangle near a corner may be kept
        // needlessly, but none that reaches in is lost. Touching counts as inside.
        if (maxX < cfg.bmin[0] || minX > cfg.bmax[0] || maxZ < cfg.bmin[2] || minZ > cfg.bmax[2])
            continue;
        scratchTris.insert(scratchTris.end(), tri, tri + 3);
        scratchAreas.push_back(areas[t]);
    }
    if (scratchTris.empty()) return false;

    TileScratch r;
    r.solid = rcAllocHeightfield();
    if (!r.solid || !rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                         cfg.cs, cfg.ch))
        return false;
    if (!rcRasterizeTriangles(&ctx, v, g.VertexCount(), scratchTris.data(), scratchAreas.data(),
                              static_cast<int>(scratchAreas.size()), *r.solid, cfg.walkableClimb))
        return false;
    // Makes low steps such as kerbs walkable. It goes before the ledge filter, whose effect it
    // would otherwise undo.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.solid);
    // Takes out spans beside a drop of more than walkableClimb.
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
    // Takes out spans with too little headroom for the agent.
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.solid);
    r.compact = rcAllocCompactHeightfield();
    if (!r.compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb,
                                                 *r.solid, *r.compact))
        return false;
    // Pulls the walkable area back from walls and edges by the agent's radius, so that paths can
    // treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.compact)) return false;
    // rcBuildRegions grows its regions from this field, so it has to exist first.
    if (!rcBuildDistanceField(&ctx, *r.compact)) return false;
    if (!rcBuildRegions(&ctx, *r.compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return false;
    r.contours = rcAllocContourSet();
    if (!r.contours ||
        !rcBuildContours(&ctx, *r.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.contours))
        return false;
    // Nothing walkable survived the filters and the erosion.
    if (r.contours->nconts == 0) return false;
    r.polys = rcAllocPolyMesh();
    if (!r.polys || !rcBuildPolyMesh(&ctx, *r.contours, cfg.maxVertsPerPoly, *r.polys))
        return false;
    r.detail = rcAllocPolyMeshDetail();
    if (!r.detail || !rcBuildPolyMeshDetail(&ctx, *r.polys, *r.compact, cfg.detailSampleDist,
                                            cfg.detailSampleMaxError, *r.detail))
        return false;
    if (r.polys->npolys == 0) return false;
    for (int i = 0; i < r.polys->npolys; ++i)
        r.polys->flags[i] = r.polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    // Zeroed, so the fields not set below, such as off-mesh connections, mean none.
    dtNavMeshCreateParams p{};
    p.verts = r.polys->verts;
    p.vertCount = r.polys->nverts;
    p.polys = r.polys->polys;
    p.polyAreas = r.polys->areas;
    p.polyFlags = r.polys->flags;
    p.polyCount = r.polys->npolys;
    p.nvp = r.polys->nvp;
    p.detailMeshes = r.detail->meshes;
    p.detailVerts = r.detail->verts;
    p.detailVertsCount = r.detail->nverts;
    p.detailTris = r.detail->tris;
    p.detailTriCount = r.detail->ntris;
    // These three are in world units, unlike their namesakes in cfg, which count cells.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    p.tileX = tx;
    p.tileY = ty;
    p.tileLayer = 0;
    // Taken from the polygon mesh and not from cfg: its bounds no longer include the border.
    rcVcopy(p.bmin, r.polys->bmin);
    rcVcopy(p.bmax, r.polys->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    // Copies everything into one new block, so the scratch data may go on return. The caller then
    // owns `data`.
    if (!dtCreateNavMeshData(&p, &data, &size)) return false;
    polyCount = r.polys->npolys;
    return true;
}
}  // namespace

std::shared_ptr<NavMeshData> NavMeshBuilder::Build(const NavGeometry& g, const NavMeshSettings& s) {
    if (g.Empty()) return nullptr;
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the mesh never promises more than the
    // agent can do: a radius of 0.25 in cells of 0.15 becomes 2, a climb of 0.35 in cells of 0.1
    // becomes 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // The settings give the side of a square in cells, Recast wants its area: 4 becomes 16.
    cfg.minRegionArea = s.minRegionSize * s.minRegionSize;
    cfg.mergeRegionArea = s.mergeRegionSize * s.mergeRegionSize;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.tileSize = std::max(16, s.tileSize);
    // The border must cover the eroded radius, with a few cells to spare; radius 2 gives 5, and a
    // tile of 64 is then 74 cells wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    cfg.bmin[0] = g.min.x;
    cfg.bmin[1] = g.min.y;
    cfg.bmin[2] = g.min.z;
    cfg.bmax[0] = g.max.x;
    // Leaves room for the agent above the highest floor.
    cfg.bmax[1] = g.max.y + s.agentHeight;
    cfg.bmax[2] = g.max.z;

    int gridW = 0, gridH = 0;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &gridW, &gridH);
    // Rounds up: 100 cells in tiles of 64 need 2 tiles.
    const int tilesX = (gridW + cfg.tileSize - 1) / cfg.tileSize;
    const int tilesZ = (gridH + cfg.tileSize - 1) / cfg.tileSize;
    // Detour's 32-bit references need 10 bits for the salt, which leaves 22 for tile and polygon
    // numbers. Six tiles round up to 8, so they take 3 bits and leave 19 for polygons; 14 tile
    // bits leave 8, or 256 polygons per tile.
    const int tileBits = std::min(Log2(NextPow2(std::max(1, tilesX * tilesZ))), 14);
    if (tilesX * tilesZ > (1 << 14)) {
        Log::Error(Format("Navigation mesh of {0} x {1} tiles is too large; raise cellSize", tilesX,
                          tilesZ));
        return nullptr;
    }
    dtNavMeshParams params{};
    // The same origin BuildTile counts its tiles from; the two must agree for tiles to land in
    // their place.
    rcVcopy(params.orig, cfg.bmin);
    params.tileWidth = cfg.tileSize * cfg.cs;
    params.tileHeight = cfg.tileSize * cfg.cs;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);

    auto result = std::make_shared<NavMeshData>();
    result->settings = s;
    result->mesh = dtAllocNavMesh();
    if (!result->mesh || dtStatusFailed(result->mesh->init(&params))) {
        Log::Error("Navigation mesh could not be set up");
        return nullptr;
    }
    // Zero means not walkable; the call below changes only triangles that face upwards within the
    // slope limit, which is why the winding matters. Doing it once here serves all tiles.
    std::vector<unsigned char> areas(g.TriangleCount(), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.vertices.data(), g.VertexCount(),
                            g.triangles.data(), g.TriangleCount(), areas.data());
    std::vector<int> tris;
    std::vector<unsigned char> tileAreas;
    for (int z = 0; z < tilesZ; ++z) {
        for (int x = 0; x < tilesX; ++x) {
            unsigned char* data = nullptr;
            int size = 0, polys = 0;
            if (!BuildTile(ctx, cfg, g, x, z, s, areas, tris, tileAreas, data, size, polys))
                continue;
            if (dtStatusFailed(result->mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                // The mesh takes ownership only when addTile succeeds.
                dtFree(data);
                continue;
            }
            ++result->tiles;
            result->polygons += polys;
        }
    }
    if (result->tiles == 0) return nullptr;
    return result;
}

}  // namespace engine
