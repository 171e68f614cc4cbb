/*
 * Gives game code one entry point for casts, overlaps, ignore rules and global physics settings,
 * with no world to pass around. The functions hold no state: each looks up the current world anew,
 * so the same call can act on another world once the current one changes. The default arguments
 * make a query unlimited in length, use the default layer mask and follow the world's own trigger
 * setting.
 */
#pragma once
// Static shorthands for the physics of the world that is current (World::Current()), used the
// way the game's rules are written: Physics::Raycast(...), Physics::OverlapSphere(...).
// Without a current world the queries find nothing.
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;

class Physics {
public:
    // `hit` may be null when only the yes or no matters, and is written only on success. The
    // infinite default distance is cut to 100000 units by the world's cast.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit = nullptr,
                        float maxDistance = Math::Infinity,
                        LayerMask mask = Layers::DefaultRaycastMask(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Holds at most one hit per collider, its nearest, sorted by distance.
    static std::vector<RaycastHit> RaycastAll(
        const Vec3& origin, const Vec3& direction, float maxDistance = Math::Infinity,
        LayerMask mask = Layers::DefaultRaycastMask(),
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vec3& start, const Vec3& end, RaycastHit* hit = nullptr,
                         LayerMask mask = Layers::DefaultRaycastMask(),
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The radius must be above zero, or nothing is hit.
    static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                           RaycastHit* hit = nullptr, float maxDistance = Math::Infinity,
                           LayerMask mask = Layers::DefaultRaycastMask(),
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The pointers are not owned by the caller; they come in the order of Collider::Sequence().
    static std::vector<Collider*> OverlapSphere(
        const Vec3& center, float radius, LayerMask mask = Layers::DefaultRaycastMask(),
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vec3& center, float radius,
                            LayerMask mask = Layers::DefaultRaycastMask(),
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    static Vec3 Gravity();
    static void SetGravity(const Vec3& gravity);
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    static void SyncTransforms();
};

}  // namespace engine
