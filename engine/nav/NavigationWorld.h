#pragma once
// The navigation mesh of the active scene and the path queries on it. The mesh is built from the
// scene's static colliders when it is first needed after the scene loads (by an agent or a
// query), and cached for the rest of the run by scene name and geometry, so loading the same map
// again costs nothing. The static facade NavMesh answers against the current world.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Enums.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Vec.h"
#include "engine/nav/NavMeshSettings.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class World;
class NavMeshAgent;
struct NavMeshData;

TR_ENUM(NavMeshPathStatus, int, PathComplete = 0, PathPartial = 1, PathInvalid = 2)

struct NavMeshHit {
    Vec3 position;
    float distance = 0;
};

class NavigationWorld : public WorldSystem {
public:
    NavigationWorld();
    ~NavigationWorld() override;
    static NavigationWorld* Of(World& world);
    static NavigationWorld* Current();

    // Builds the mesh when it is due; false when the scene has nothing to walk on.
    bool EnsureMesh();
    // Drops the mesh; the next use builds it again from the colliders as they are then.
    void Invalidate();
    bool HasMesh() const;
    // Changes whenever a different mesh comes into use (agents re-place themselves).
    std::uint64_t Generation() const { return generation_; }
    const NavMeshSettings& Settings();
    void SetSettings(const NavMeshSettings& settings);
    int TileCount() const;
    int PolygonCount() const;

    // The nearest point of the mesh within `maxDistance` of `position`.
    bool SamplePosition(const Vec3& position, float maxDistance, NavMeshHit& hit);
    // The corners of the shortest path; the end is the mesh point nearest to `to`.
    NavMeshPathStatus CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners);

    void OnSceneLoaded(const std::string& name) override;
    void OnSceneUnloading() override;

    // For agents.
    dtNavMeshQuery* Query() const { return query_.get(); }
    const dtQueryFilter& Filter() const;
    const dtNavMesh* Mesh() const;
    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    const std::vector<NavMeshAgent*>& Agents() const { return agents_; }

private:
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };
    void DrawPaths();

    NavMeshSettings settings_;
    bool settingsLoaded_ = false;
    bool due_ = true;
    std::string scene_;
    std::shared_ptr<NavMeshData> data_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtQueryFilter> filter_;
    std::uint64_t generation_ = 0;
    std::vector<NavMeshAgent*> agents_;
    bool drawHooked_ = false;
};

class NavMesh {
public:
    static bool SamplePosition(const Vec3& position, float maxDistance, NavMeshHit& hit);
    static NavMeshPathStatus CalculatePath(const Vec3& from, const Vec3& to,
                                           std::vector<Vec3>& corners);
    static bool Exists();
};

}  // namespace engine
