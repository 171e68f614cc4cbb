/*
 * Owns a world's navigation mesh and answers queries on it. The mesh is made on demand: scene
 * loads and Invalidate only mark it as due, and the next EnsureMesh collects the geometry, looks
 * in a cache shared by the process and builds if nothing is found. The generation number rises
 * whenever the mesh is replaced or dropped, which tells agents that their polygon references are
 * out of date. The NavMesh functions at the end pass calls on to the current world.
 */
#include "engine/nav/NavigationWorld.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "engine/core/World.h"
#include "engine/debug/DebugDraw.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
RegisterWorldSystem<NavigationWorld> navigationWorldRegistration(110);
// Size of the search's node pool; a search that runs out of nodes returns a partial path.
constexpr int kMaxQueryNodes = 4096;
constexpr int kMaxPathPolys = 512;

// Meshes built this run, by scene name and geometry. Worlds of one process share them: a
// mesh is only read once built.
struct MeshCache {
    // Guards the map alone; the meshes in it are shared without a lock.
    std::mutex mutex;
    // Holds its own reference, so a mesh outlives the world that built it.
    std::map<std::pair<std::string, std::uint64_t>, std::shared_ptr<NavMeshData>> meshes;
};
MeshCache& Cache() {
    // Created on first use, which C++ makes safe when several threads get here together.
    static MeshCache cache;
    return cache;
}
}  // namespace

void NavigationWorld::QueryDeleter::operator()(dtNavMeshQuery* q) const {
    // The query comes from Detour's allocator, so a plain delete would not match.
    dtFreeNavMeshQuery(q);
}

NavigationWorld::NavigationWorld() : filter_(std::make_unique<dtQueryFilter>()) {}
NavigationWorld::~NavigationWorld() = default;

NavigationWorld* NavigationWorld::Of(World& world) {
    return world.System<NavigationWorld>();
}

NavigationWorld* NavigationWorld::Current() {
    World* w = World::Current();
    return w ? w->System<NavigationWorld>() : nullptr;
}

const NavMeshSettings& NavigationWorld::Settings() {
    // Loaded on first use; after SetSettings the file is not read at all.
    if (!settingsLoaded_) {
        settings_ = NavMeshSettings::Load(GetWorld().ContentDir() + "/navigation.json");
        settingsLoaded_ = true;
    }
    return settings_;
}

void NavigationWorld::SetSettings(const NavMeshSettings& settings) {
    settings_ = settings;
    settingsLoaded_ = true;
    Invalidate();
}

const dtQueryFilter& NavigationWorld::Filter() const {
    return *filter_;
}

const dtNavMesh* NavigationWorld::Mesh() const {
    return data_ ? data_->mesh : nullptr;
}

bool NavigationWorld::HasMesh() const {
    return data_ != nullptr;
}

int NavigationWorld::TileCount() const {
    return data_ ? data_->tiles : 0;
}

int NavigationWorld::PolygonCount() const {
    return data_ ? data_->polygons : 0;
}

void NavigationWorld::Invalidate() {
    // The present mesh stays in use until something calls EnsureMesh.
    due_ = true;
}

void NavigationWorld::OnSceneLoaded(const std::string& name) {
    scene_ = name;
    due_ = true;
}

void NavigationWorld::OnSceneUnloading() {
    // The query points into the mesh, so it goes first.
    query_.reset();
    data_.reset();
    ++generation_;
    due_ = true;
}

// Call this before touching query_: when it returns true, both the mesh and the query exist.
bool NavigationWorld::EnsureMesh() {
    if (!due_) return data_ != nullptr;
    // Cleared before the work, so a scene with nothing to walk on is not collected again on every
    // call, only after the next Invalidate or scene change.
    due_ = false;
    // Hooked once per world; adding it at each rebuild would draw the paths several times over.
    if (!drawHooked_) {
        if (DebugDraw* draw = DebugDraw::Of(GetWorld()))
            draw->collecting.Add([this](DebugDraw&) { DrawPaths(); });
        drawHooked_ = true;
    }
    PhysicsWorld* physics = PhysicsWorld::Of(GetWorld());
    if (!physics) return false;
    const NavMeshSettings& s = Settings();
    // Collected even if the mesh is cached, since the key needs its hash.
    NavGeometry geometry = NavGeometry::FromColliders(*physics, s.layers);
    std::shared_ptr<NavMeshData> mesh;
    auto key = std::make_pair(scene_, geometry.Hash());
    {
        // The lock is not held while building. Two worlds may then build the same mesh at once;
        // the later one replaces the entry, and each keeps the one it made.
        std::lock_guard lock(Cache().mutex);
        if (auto it = Cache().meshes.find(key); it != Cache().meshes.end()) mesh = it->second;
    }
    if (!mesh && !geometry.Empty()) {
        mesh = NavMeshBuilder::Build(geometry, s);
        if (mesh) {
            std::lock_guard lock(Cache().mutex);
            Cache().meshes[key] = mesh;
        }
    }
    query_.reset();
    data_ = mesh;
    // Raised even when no mesh came out, so agents let go of the old one.
    ++generation_;
    if (!data_) return false;
    query_.reset(dtAllocNavMeshQuery());
    if (!query_ || dtStatusFailed(query_->init(data_->mesh, kMaxQueryNodes))) {
        Log::Error("Navigation queries could not be set up");
        query_.reset();
        // Without a query the mesh is dropped too, because the early return above takes data_ as
        // proof that both are there.
        data_.reset();
        return false;
    }
    return true;
}

bool NavigationWorld::SamplePosition(const Vec3& position, float maxDistance, NavMeshHit& hit) {
    // Written this way round so that NaN is refused as well.
    if (!EnsureMesh() || !(maxDistance > 0)) return false;
    float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(
            query_->findNearestPoly(&position.x, extents, filter_.get(), &ref, nearest)) ||
        !ref)
        return false;
    Vec3 p(nearest[0], nearest[1], nearest[2]);
    float d = Vec3::Distance(p, position);
    // The search covers a box, whose corners lie further out than maxDistance: for 1, a point at
    // (0.9, 0, 0.9) is 1.27 away and is refused. `hit` is not changed on failure.
    if (d > maxDistance) return false;
    hit.position = p;
    hit.distance = d;
    return true;
}

NavMeshPathStatus NavigationWorld::CalculatePath(const Vec3& from, const Vec3& to,
                                                 std::vector<Vec3>& corners) {
    corners.clear();
    if (!EnsureMesh()) return NavMeshPathStatus::PathInvalid;
    // Half sizes of the search boxes; the end may lie further from the mesh than the start.
    const float extents[3] = {2, 4, 2};
    const float far[3] = {10, 20, 10};
    dtPolyRef start = 0, end = 0;
    float startPos[3], endPos[3];
    query_->findNearestPoly(&from.x, extents, filter_.get(), &start, startPos);
    query_->findNearestPoly(&to.x, far, filter_.get(), &end, endPos);
    if (!start || !end) return NavMeshPathStatus::PathInvalid;
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    dtStatus status = query_->findPath(start, end, startPos, endPos, filter_.get(), polys.data(),
                                       &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return NavMeshPathStatus::PathInvalid;
    float target[3] = {endPos[0], endPos[1], endPos[2]};
    // A path cut short by the buffer also counts as partial; its corners then lead to the point
    // nearest the goal on the last polygon reached.
    bool partial = (status & DT_PARTIAL_RESULT) || polys[count - 1] != end;
    if (partial) query_->closestPointOnPoly(polys[count - 1], endPos, target, nullptr);
    std::vector<float> straight(kMaxPathPolys * 3);
    int n = 0;
    // Pulls the polygon path tight into corners. The start point comes first, unlike in
    // NavMeshAgent::PathCorners.
    query_->findStraightPath(startPos, target, polys.data(), count, straight.data(), nullptr,
                             nullptr, &n, kMaxPathPolys);
    for (int i = 0; i < n; ++i)
        corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    return partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

void NavigationWorld::Register(NavMeshAgent* agent) {
    // Registering twice has no effect. The pointers are not owned; an agent takes itself out in
    // OnDisable.
    if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
}

void NavigationWorld::Unregister(NavMeshAgent* agent) {
    std::erase(agents_, agent);
}

void NavigationWorld::DrawPaths() {
    DebugDraw* draw = DebugDraw::Of(GetWorld());
    if (!draw || !draw->showPaths) return;
    for (NavMeshAgent* agent : agents_) {
        std::vector<Vec3> corners = agent->PathCorners();
        // Starts at the object itself, so the first line also shows the step from its origin to
        // the mesh.
        Vec3 from = agent->GetTransform().Position();
        for (const Vec3& c : corners) {
            draw->AddLine(from, c, Color(0.2f, 0.6f, 1.0f));
            from = c;
        }
    }
}

bool NavMesh::SamplePosition(const Vec3& position, float maxDistance, NavMeshHit& hit) {
    NavigationWorld* n = NavigationWorld::Current();
    return n && n->SamplePosition(position, maxDistance, hit);
}

NavMeshPathStatus NavMesh::CalculatePath(const Vec3& from, const Vec3& to,
                                         std::vector<Vec3>& corners) {
    NavigationWorld* n = NavigationWorld::Current();
    if (!n) {
        // Leaves the same empty list as a failed search, not the caller's old corners.
        corners.clear();
        return NavMeshPathStatus::PathInvalid;
    }
    return n->CalculatePath(from, to, corners);
}

bool NavMesh::Exists() {
    NavigationWorld* n = NavigationWorld::Current();
    // May build the mesh on the spot, so the first call after a scene load can be slow.
    return n && n->EnsureMesh();
}

}  // namespace engine
