/*
 * Forwards each static call to the PhysicsWorld that is current at that moment, and supplies an
 * answer of its own when there is none. Nothing is stored here between calls, so a setting made
 * without a current world is dropped, not applied later. Casts and overlaps then report no hit,
 * and Gravity and QueriesHitTriggers return fixed defaults.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance,
                      LayerMask mask, QueryTriggerInteraction triggers) {
    PhysicsWorld* p = PhysicsWorld::Current();
    // The && stops before the call when p is null, so *hit is left as the caller had it.
    return p && p->Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance, LayerMask mask,
                                            QueryTriggerInteraction triggers) {
    PhysicsWorld* p = PhysicsWorld::Current();
    // Without a world the result is an empty list, so callers can loop over it with no check of
    // their own.
    return p ? p->RaycastAll(origin, direction, maxDistance, mask, triggers)
             : std::vector<RaycastHit>{};
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, RaycastHit* hit, LayerMask mask,
                       QueryTriggerInteraction triggers) {
    PhysicsWorld* p = PhysicsWorld::Current();
    return p && p->Linecast(start, end, hit, mask, triggers);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit,
                         float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    PhysicsWorld* p = PhysicsWorld::Current();
    return p && p->SphereCast(origin, radius, direction, hit, maxDistance, mask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld* p = PhysicsWorld::Current();
    return p ? p->OverlapSphere(center, radius, mask, triggers) : std::vector<Collider*>{};
}

bool Physics::CheckSphere(const Vec3& center, float radius, LayerMask mask,
                          QueryTriggerInteraction triggers) {
    PhysicsWorld* p = PhysicsWorld::Current();
    return p && p->CheckSphere(center, radius, mask, triggers);
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    // Does nothing without a world; GetIgnoreCollision then still answers false, even right after
    // a call with ignore set.
    if (PhysicsWorld* p = PhysicsWorld::Current()) p->IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    PhysicsWorld* p = PhysicsWorld::Current();
    return p && p->GetIgnoreCollision(a, b);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* p = PhysicsWorld::Current()) p->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* p = PhysicsWorld::Current();
    return p && p->GetIgnoreLayerCollision(a, b);
}

Vec3 Physics::Gravity() {
    PhysicsWorld* p = PhysicsWorld::Current();
    // The fallback keeps code that divides by or scales with gravity working before a world
    // exists. A preceding SetGravity without a world does not change it.
    return p ? p->Gravity() : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vec3& gravity) {
    if (PhysicsWorld* p = PhysicsWorld::Current()) p->SetGravity(gravity);
}

bool Physics::QueriesHitTriggers() {
    PhysicsWorld* p = PhysicsWorld::Current();
    // True without a world, the same default PhysicsSettings::Load uses when the file does not
    // name the setting.
    return !p || p->QueriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* p = PhysicsWorld::Current()) p->SetQueriesHitTriggers(hit);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* p = PhysicsWorld::Current()) p->SyncTransforms();
}

}  // namespace engine
