// Ray, line and sphere casts and sphere overlaps of PhysicsWorld.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <unordered_map>

#include "engine/core/Entity.h"
#include "engine/debug/DebugDraw.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RayCaster.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// Longer casts lose precision at the far end; nothing in a map is this far away.
constexpr float kMaxCastDistance = 100000.0f;

// Decides in two stages what a query may report. Object() runs on whole simulation objects before
// any exact test, and Accept() then checks the single collider that was hit. Both are needed
// because layerBits joins the layers of all a body's colliders: with colliders on layers 3 and 5
// it is 8 + 32 = 40, so mask 8 lets the body through, and Accept() must still drop the collider on
// layer 5.
struct QueryFilter {
    std::uint32_t mask = 0;
    bool triggers = true;
    Vec3 origin;
    bool skipContaining = true;

    bool Object(const btCollisionObject* o) const {
        const PhysicsObject* p = PhysicsObject::Of(o);
        if (!p || !(p->layerBits & mask)) return false;
        return triggers || !p->IsTrigger();
    }
    bool Accept(const Collider* c) const {
        if (!c) return false;
        // The range check comes before the shift because shifting a 32-bit value by a negative
        // amount or by 32 and more is undefined.
        int layer = c->GetEntity().Layer();
        if (layer < 0 || layer >= 32 || !(mask & (1u << layer))) return false;
        if (!triggers && c->IsTrigger()) return false;
        // A cast never reports the collider it starts in.
        return !(skipContaining && c->ContainsPoint(origin));
    }
};

// One hit in the terms of the cast: fraction runs from 0 at the start to 1 at the end, and ToHit
// turns it into a distance.
struct Found {
    Collider* collider = nullptr;
    float fraction = 1;
    Vec3 normal;
    Vec3 point;  // sphere casts only
    int triangle = -1;
};

// Bullet uses m_triangleIndex for two things: the child of a compound, or the triangle of a mesh.
// Bodies take it as the child, which works because a mesh collider under a body is built as a hull
// and has no triangles to name. With no info the child stays -1, which ColliderAt accepts for lone
// colliders and direct bodies but answers with null for a compound.
Collider* HitCollider(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info,
                      int& triangle) {
    const PhysicsObject* p = PhysicsObject::Of(object);
    if (!p) return nullptr;
    int child = -1;
    triangle = -1;
    if (info) {
        if (p->IsBody())
            child = info->m_triangleIndex;
        else
            triangle = info->m_triangleIndex;
    }
    return p->ColliderAt(child);
}

struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(const QueryFilter& f, bool all) : filter(f), collectAll(all) {
        // Mesh triangles struck from behind are ignored, and convex shapes are tested with the GJK
        // convex cast.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces |
                  btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Object(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        int triangle;
        Collider* c = HitCollider(r.m_collisionObject, r.m_localShapeInfo, triangle);
        // Returning the unchanged limit rejects the hit without shortening the ray, so colliders
        // behind a rejected one can still be found.
        if (!filter.Accept(c) || r.m_hitFraction <= 0) return m_closestHitFraction;
        // A local normal is turned by the object's rotation only; it is a direction, so the
        // position must not be added.
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        Found f{c, static_cast<float>(r.m_hitFraction), FromBt(n).Normalized(), {}, triangle};
        m_collisionObject = r.m_collisionObject;
        if (collectAll) {
            // A ray can strike several triangles of one mesh. Hits at 0.6 and then 0.4 leave only
            // 0.4 for that collider. The limit is returned as it was, since lowering it would cut
            // off the colliders farther along.
            auto it = nearest.find(c);
            if (it == nearest.end() || f.fraction < it->second.fraction) nearest[c] = f;
            return m_closestHitFraction;
        }
        best = f;
        // Lowering the limit is what allows best to be overwritten without a comparison: after a
        // hit at 0.5 only nearer ones are still of interest.
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
    QueryFilter filter;
    bool collectAll;
    Found best;
    std::unordered_map<Collider*, Found> nearest;
};

// The sphere cast's counterpart of RayCallback, keeping just the nearest hit by the same lowering
// of the limit.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    explicit SweepCallback(const QueryFilter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Object(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        int triangle;
        Collider* c = HitCollider(r.m_hitCollisionObject, r.m_localShapeInfo, triangle);
        // A sweep that starts touching something does not report it.
        if (!filter.Accept(c) || r.m_hitFraction <= 1e-6f) return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        // The contact point is stored without a transform, and SphereCast hands it out as the hit
        // point.
        best = {c, static_cast<float>(r.m_hitFraction), FromBt(n).Normalized(),
                FromBt(r.m_hitPointLocal), triangle};
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
    QueryFilter filter;
    Found best;
};

// Gathers the colliders that touch the probe. Bullet reports each contact point by itself, so one
// collider can arrive many times and is added once.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const QueryFilter& f, const btCollisionObject* probe, bool stopAtFirst)
        : filter(f), probe(probe), stopAtFirst(stopAtFirst) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Once one collider is accepted, the objects still to come are skipped; CheckSphere needs
        // no more than that.
        if (stopAtFirst && !found.empty()) return false;
        return filter.Object(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // The probe may be on either side of the pair, so the other object and its child index
        // must be taken from the same, opposite side.
        bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other =
            probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        const PhysicsObject* p = PhysicsObject::Of(other);
        if (!p) return 0;
        Collider* c = p->ColliderAt(probeFirst ? i1 : i0);
        if (filter.Accept(c) && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
    QueryFilter filter;
    const btCollisionObject* probe;
    bool stopAtFirst;
    std::vector<Collider*> found;
};

// `direction` must be of unit length and the collider not null. A fraction of 0.25 on a cast of
// length 40 gives a distance of 10 and a point 10 units along the line.
RaycastHit ToHit(const Found& f, const Vec3& origin, const Vec3& direction, float length) {
    RaycastHit hit;
    hit.collider = f.collider;
    hit.entity = &f.collider->GetEntity();
    hit.rigidbody = f.collider->AttachedRigidbody();
    hit.distance = f.fraction * length;
    hit.point = origin + direction * hit.distance;
    hit.normal = f.normal;
    hit.triangleIndex = f.triangle;
    return hit;
}

// Draws nothing unless showCasts is on. A hit shows as a red line up to the point plus 0.25 units
// of its normal, a miss as a green line over the full length.
void DrawCast(World& world, const Vec3& from, const Vec3& to, const RaycastHit* hit) {
    DebugDraw* draw = DebugDraw::Of(world);
    if (!draw || !draw->showCasts) return;
    if (hit) {
        draw->AddLine(from, hit->point, Color::Red());
        draw->AddLine(hit->point, hit->point + hit->normal * 0.25f, Color::Red());
    } else {
        draw->AddLine(from, to, Color::Green());
    }
}
}  // namespace

namespace {
QueryFilter MakeFilter(const PhysicsWorld& physics, LayerMask mask,
                       QueryTriggerInteraction triggers, const Vec3& origin) {
    QueryFilter f;
    f.mask = mask.value;
    // Collide overrides the world's setting, UseGlobal follows it, and any other value leaves
    // triggers out. skipContaining keeps its default of true, so the sphere queries have to switch
    // it off themselves.
    f.triggers = triggers == QueryTriggerInteraction::Collide ||
                 (triggers == QueryTriggerInteraction::UseGlobal && physics.QueriesHitTriggers());
    f.origin = origin;
    return f;
}
}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit,
                           float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    Impl& d = Get();
    Vec3 dir = direction.Normalized();
    float length = std::min(maxDistance, kMaxCastDistance);
    // Written as !(length > 0) so that a NaN distance is refused along with zero and negative
    // ones. Infinity has already become 100000. Refused calls return before Sync and leave *hit
    // alone.
    if (dir.SqrMagnitude() == 0 || !(length > 0)) return false;
    d.Sync();
    Vec3 to = origin + dir * length;
    RayCallback cb(MakeFilter(*this, mask, triggers, origin), false);
    CastRay(*d.dynamics, ToBt(origin), ToBt(to), cb);
    if (!cb.best.collider) {
        DrawCast(d.world, origin, to, nullptr);
        return false;
    }
    RaycastHit result = ToHit(cb.best, origin, dir, length);
    DrawCast(d.world, origin, to, &result);
    if (hit) *hit = result;
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, LayerMask mask,
                                                 QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    Impl& d = Get();
    Vec3 dir = direction.Normalized();
    float length = std::min(maxDistance, kMaxCastDistance);
    if (dir.SqrMagnitude() == 0 || !(length > 0)) return hits;
    d.Sync();
    RayCallback cb(MakeFilter(*this, mask, triggers, origin), true);
    CastRay(*d.dynamics, ToBt(origin), ToBt(origin + dir * length), cb);
    // The map's order is unspecified, so the hits are sorted; equal distances fall back on
    // Sequence() to keep the result repeatable.
    for (auto& [c, f] : cb.nearest) hits.push_back(ToHit(f, origin, dir, length));
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->Sequence() < b.collider->Sequence();
    });
    return hits;
}

bool PhysicsWorld::Linecast(const Vec3& start, const Vec3& end, RaycastHit* hit, LayerMask mask,
                            QueryTriggerInteraction triggers) {
    Vec3 d = end - start;
    float length = d.Magnitude();
    // Must come before the division below. From (0,0,0) to (3,0,4) the length is 5 and the
    // direction (0.6, 0, 0.8), so Raycast ends exactly at `end`.
    if (length <= 0) return false;
    return Raycast(start, d / length, hit, length, mask, triggers);
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                              RaycastHit* hit, float maxDistance, LayerMask mask,
                              QueryTriggerInteraction triggers) {
    Impl& d = Get();
    Vec3 dir = direction.Normalized();
    float length = std::min(maxDistance, kMaxCastDistance);
    if (dir.SqrMagnitude() == 0 || !(length > 0) || !(radius > 0)) return false;
    d.Sync();
    btSphereShape sphere(radius);
    QueryFilter filter = MakeFilter(*this, mask, triggers, origin);
    // Sweeps already ignore what they start in; a point test would wrongly drop what merely
    // contains the centre's path start.
    filter.skipContaining = false;
    SweepCallback cb(filter);
    btTransform from = ToBt(origin, Quat::Identity());
    btTransform to = ToBt(origin + dir * length, Quat::Identity());
    d.dynamics->convexSweepTest(&sphere, from, to, cb);
    if (!cb.best.collider) {
        DrawCast(d.world, origin, origin + dir * length, nullptr);
        return false;
    }
    RaycastHit result = ToHit(cb.best, origin, dir, length);
    // ToHit puts the point on the path of the sphere's centre. A sphere of radius 1 cast straight
    // at a wall 10 units away travels 9, so that point would lie 1 unit short of the wall. The
    // distance remains the centre's travel, 9.
    result.point = cb.best.point;
    DrawCast(d.world, origin, origin + dir * length, &result);
    if (hit) *hit = result;
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                   QueryTriggerInteraction triggers) {
    Impl& d = Get();
    if (!(radius > 0)) return {};
    d.Sync();
    btSphereShape sphere(radius);
    // A temporary object that is not added to the world. It holds a plain pointer to the sphere,
    // so both must live until contactTest returns.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(center, Quat::Identity()));
    QueryFilter filter = MakeFilter(*this, mask, triggers, center);
    // A collider that contains the centre does overlap the sphere; with the point test left on it
    // would be missing from the result.
    filter.skipContaining = false;
    OverlapCallback cb(filter, &probe, false);
    d.dynamics->contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(),
              [](const Collider* a, const Collider* b) { return a->Sequence() < b->Sequence(); });
    return cb.found;
}

bool PhysicsWorld::CheckSphere(const Vec3& center, float radius, LayerMask mask,
                               QueryTriggerInteraction triggers) {
    Impl& d = Get();
    if (!(radius > 0)) return false;
    d.Sync();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(center, Quat::Identity()));
    QueryFilter filter = MakeFilter(*this, mask, triggers, center);
    filter.skipContaining = false;
    // Same test as OverlapSphere, but true stops it at the first accepted collider, so no list is
    // sorted or returned.
    OverlapCallback cb(filter, &probe, true);
    d.dynamics->contactTest(&probe, cb);
    return !cb.found.empty();
}

}  // namespace engine
