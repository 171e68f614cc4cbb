/*
 * Moves an object over the navigation mesh by steering a Detour path corridor and copying the
 * result to the transform. Place ties the corridor to a polygon, SetDestination fills it with a
 * path, and Step, run once per frame, heads for the next corner and lets the mesh limit the move.
 * Polygon references belong to one build of the mesh, so the agent remembers the generation it was
 * placed on; when that changes, Step places it again and plans the path anew. GroundHeight
 * corrects the height wherever a position is written to the transform.
 */
#include "engine/nav/NavMeshAgent.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

TR_REGISTER_COMPONENT(NavMeshAgent)

namespace {
// Sizes both the corridor and the path buffer in SetDestination; a path larger than the corridor's
// own buffer could not be stored in it.
constexpr int kMaxCorridorPolys = 512;
constexpr int kMaxCorners = 32;
// How far from the agent (and from a destination) the mesh is searched.
const float kPlaceExtents[3] = {2.0f, 4.0f, 2.0f};
// Half sizes: a destination is matched up to 20 units sideways and 40 up or down, much further
// than the agent itself.
const float kTargetExtents[3] = {20.0f, 40.0f, 20.0f};

Vec3 ToVec(const float* p) {
    return {p[0], p[1], p[2]};
}
}  // namespace

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("autoBraking", &NavMeshAgent::autoBraking)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation);
}

NavMeshAgent::NavMeshAgent() : corridor_(std::make_unique<dtPathCorridor>()) {
    // Allocates the polygon buffer, which reset and setCorridor write to, so it has to come first.
    corridor_->init(kMaxCorridorPolys);
}

// Defined here because the header only declares dtPathCorridor, and unique_ptr needs the full type
// to delete it.
NavMeshAgent::~NavMeshAgent() = default;

NavigationWorld* NavMeshAgent::Navigation() const {
    return NavigationWorld::Of(GetWorld());
}

void NavMeshAgent::OnEnable() {
    if (auto* nav = Navigation()) nav->Register(this);
    // Placed on its first update, once every collider of the scene is up.
    placed_ = false;
}

void NavMeshAgent::OnDisable() {
    if (auto* nav = Navigation()) nav->Unregister(this);
    // The path flag and destination stay, so an agent enabled again is placed by Step and heads
    // for the same goal from rest.
    velocity_ = Vec3::Zero();
}

bool NavMeshAgent::Place(const Vec3& position) {
    NavigationWorld* nav = Navigation();
    // Cleared first, so each early return below leaves the agent unplaced.
    placed_ = false;
    if (!nav || !nav->EnsureMesh()) return false;
    // Read after EnsureMesh, which raises the generation when it rebuilds.
    generation_ = nav->Generation();
    dtPolyRef ref = 0;
    float nearest[3];
    nav->Query()->findNearestPoly(&position.x, kPlaceExtents, &nav->Filter(), &ref, nearest);
    if (!ref) return false;
    // Leaves a corridor of one polygon; an earlier path in it is gone.
    corridor_->reset(ref, nearest);
    placed_ = true;
    return true;
}

bool NavMeshAgent::IsOnNavMesh() const {
    NavigationWorld* nav = Navigation();
    if (!placed_ || !nav || !nav->Mesh() || generation_ != nav->Generation()) {
        // Asked before the first update: look now.
        if (!IsActiveAndEnabled()) return false;
        // The transform holds the object's origin, so baseOffset is taken off to get the point on
        // the mesh.
        return const_cast<NavMeshAgent*>(this)->Place(GetTransform().Position() -
                                                      Vec3::Up() * baseOffset);
    }
    return nav->Mesh()->isValidPolyRef(corridor_->getFirstPoly());
}

bool NavMeshAgent::Warp(const Vec3& position) {
    if (!Place(position)) return false;
    // Has to follow Place: it shrinks the corridor to the point the agent now stands on.
    ResetPath();
    velocity_ = Vec3::Zero();
    if (updatePosition) {
        Vec3 p = ToVec(corridor_->getPos());
        p.y = GroundHeight(p);
        GetTransform().SetPosition(p + Vec3::Up() * baseOffset);
    }
    return true;
}

// Takes the height from the polygon's detail surface, then refines it with a ray against the
// colliders. The corridor's first polygon must already be the one under `onMesh`, so call this
// after the corridor was moved.
float NavMeshAgent::GroundHeight(const Vec3& onMesh) const {
    NavigationWorld* nav = Navigation();
    float y = onMesh.y;
    if (!nav || !nav->Query()) return y;
    float height = y;
    if (dtStatusSucceed(nav->Query()->getPolyHeight(corridor_->getFirstPoly(), &onMesh.x, &height)))
        y = height;
    // The mesh floats up to a cell above the ground it was made from: stand on the ground.
    if (auto* physics = PhysicsWorld::Of(GetWorld())) {
        // With a cellHeight of 0.1 the reach is 0.25: the ray starts 0.25 above the mesh height
        // and ends 0.25 below it, too short to find another floor.
        const float reach = nav->Settings().cellHeight * 2 + 0.05f;
        Vec3 above(onMesh.x, y + reach, onMesh.z);
        RaycastHit ground;
        // Uses the layers the mesh was built from. If a rigidbody is hit first, the mesh height
        // stands, so the agent does not step up onto loose objects.
        if (physics->Raycast(above, Vec3::Down(), &ground, reach * 2, nav->Settings().layers,
                             QueryTriggerInteraction::Ignore) &&
            !ground.rigidbody)
            y = ground.point.y;
    }
    return y;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    status_ = NavMeshPathStatus::PathInvalid;
    // Before the first placement the corridor has no polygon to shrink to.
    if (placed_) corridor_->reset(corridor_->getFirstPoly(), corridor_->getPos());
}

// Finds the whole path at once and stores it in the corridor; Step then follows it.
bool NavMeshAgent::SetDestination(const Vec3& target) {
    if (!IsActiveAndEnabled() || !IsOnNavMesh()) {
        Log::Error(Format("SetDestination on '{0}': the agent is not active on a navigation mesh",
                          GetEntity().name));
        return false;
    }
    // Not null here: IsOnNavMesh has just succeeded, placing the agent if that was still to be
    // done.
    NavigationWorld& nav = *Navigation();
    dtNavMeshQuery& q = *nav.Query();
    dtPolyRef end = 0;
    float endPos[3];
    q.findNearestPoly(&target.x, kTargetExtents, &nav.Filter(), &end, endPos);
    if (!end) {
        status_ = NavMeshPathStatus::PathInvalid;
        return false;
    }
    dtPolyRef path[kMaxCorridorPolys];
    int count = 0;
    const float* pos = corridor_->getPos();
    dtStatus s = q.findPath(corridor_->getFirstPoly(), end, pos, endPos, &nav.Filter(), path,
                            &count, kMaxCorridorPolys);
    if (dtStatusFailed(s) || count == 0) {
        status_ = NavMeshPathStatus::PathInvalid;
        hasPath_ = false;
        return false;
    }
    // A path cut off by the full buffer does not carry the partial flag, but it ends on a polygon
    // other than the goal's, so both are tested.
    bool partial = (s & DT_PARTIAL_RESULT) || path[count - 1] != end;
    float goal[3] = {endPos[0], endPos[1], endPos[2]};
    // Ends a partial path at the point of its last polygon that lies nearest to the goal.
    if (partial) q.closestPointOnPoly(path[count - 1], endPos, goal, nullptr);
    corridor_->setCorridor(goal, path, count);
    // The reachable point on the mesh, not the target as given; Step plans to it again after a
    // rebuild.
    destination_ = ToVec(goal);
    status_ = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    hasPath_ = true;
    return true;
}

// Lists the turns ahead, at most kMaxCorners of them; the agent's own position is not among them.
std::vector<Vec3> NavMeshAgent::PathCorners() const {
    std::vector<Vec3> out;
    NavigationWorld* nav = Navigation();
    if (!hasPath_ || !placed_ || !nav || !nav->Query()) return out;
    float verts[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int n = corridor_->findCorners(verts, flags, refs, kMaxCorners, nav->Query(), &nav->Filter());
    for (int i = 0; i < n; ++i) out.push_back(ToVec(&verts[i * 3]));
    return out;
}

float NavMeshAgent::RemainingDistance() const {
    if (!hasPath_ || !placed_) return 0;
    float total = 0;
    Vec3 from = ToVec(corridor_->getPos());
    for (const Vec3& c : PathCorners()) {
        // From (0, 0, 0) over corners (3, 0, 0) and (3, 0, 4) this adds up to 3 + 4 = 7.
        total += Vec3::Distance(from, c);
        from = c;
    }
    return total;
}

void NavMeshAgent::Update() {
    Step(Time::DeltaTime());
}

void NavMeshAgent::Step(float dt) {
    NavigationWorld* nav = Navigation();
    if (!nav || dt <= 0) return;
    Transform& t = GetTransform();
    if (!placed_ || generation_ != nav->Generation()) {
        bool hadPath = hasPath_;
        // On failure hasPath_ stays set, so a later step tries again and still knows that a path
        // is wanted.
        if (!Place(t.Position() - Vec3::Up() * baseOffset)) return;
        hasPath_ = false;
        if (hadPath) SetDestination(destination_);
    }
    dtNavMeshQuery* q = nav->Query();
    // The corridor leads and the transform follows: moving the transform elsewhere does not move
    // the agent; Warp does.
    const Vec3 pos = ToVec(corridor_->getPos());

    Vec3 desired;
    // A stopped agent keeps its corridor, so Resume carries on along the same path.
    if (hasPath_ && !stopped_) {
        float verts[kMaxCorners * 3];
        unsigned char flags[kMaxCorners];
        dtPolyRef refs[kMaxCorners];
        int n = corridor_->findCorners(verts, flags, refs, kMaxCorners, q, &nav->Filter());
        float remaining = 0;
        Vec3 from = pos;
        for (int i = 0; i < n; ++i) {
            Vec3 c = ToVec(&verts[i * 3]);
            remaining += Vec3::Distance(from, c);
            from = c;
        }
        // The floor of 0.01 lets an agent with no stopping distance arrive instead of hunting for
        // the exact point.
        if (n > 0 && remaining > std::max(stoppingDistance, 0.01f)) {
            Vec3 toCorner = ToVec(verts) - pos;
            // Steering is horizontal; the height comes from GroundHeight.
            toCorner.y = 0;
            float wanted = speed;
            // Slow down in time to stop at the end rather than overshoot it.
            if (autoBraking && acceleration > 0) {
                float left = remaining - stoppingDistance;
                // The speed from which `acceleration` brakes to zero over the distance left, v =
                // sqrt(2ad): with 8 and 0.25 units left it is 2, with 1 unit left it is 4 and the
                // agent's speed of 3.5 is the limit.
                wanted = std::min(wanted, std::sqrt(2.0f * acceleration * std::max(left, 0.0f)));
            }
            // Too short a vector has no usable direction to normalise.
            if (toCorner.SqrMagnitude() > 1e-8f) desired = toCorner.Normalized() * wanted;
        }
    }
    velocity_ = Vec3::MoveTowards(velocity_, desired, std::max(acceleration, 0.0f) * dt);
    Vec3 next = pos + velocity_ * dt;
    // Slides along the mesh border instead of crossing it, and drops polygons the agent has
    // passed.
    corridor_->movePosition(&next.x, q, &nav->Filter());
    Vec3 onMesh = ToVec(corridor_->getPos());
    onMesh.y = GroundHeight(onMesh);
    // The mesh may hold the agent back (a wall): its speed is what it really covered.
    Vec3 covered = onMesh - pos;
    covered.y = 0;
    // At 3.5 units per second a step of 0.02 s tries 0.07 units; if a wall allows 0.02, the
    // velocity becomes 1. dt is above zero here.
    if (velocity_.SqrMagnitude() > 0) velocity_ = covered / dt;
    if (updatePosition) t.SetPosition(onMesh + Vec3::Up() * baseOffset);
    Vec3 flat(velocity_.x, 0, velocity_.z);
    // Below 0.1 units per second the heading is too uncertain, so the object keeps its facing.
    if (updateRotation && flat.SqrMagnitude() > 0.01f) {
        Quat want = Quat::LookRotation(flat, Vec3::Up());
        t.SetRotation(Quat::RotateTowards(t.Rotation(), want, angularSpeed * dt));
    }
}

}  // namespace engine
