#pragma once
// The simulation of one world: every collider, body and character capsule, stepped at the fixed
// step, with contact and trigger callbacks delivered after each step, and the cast and overlap
// queries. Most code uses the static facade in Physics.h; tests may reach a world's own with
// PhysicsWorld::Of(world).
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/PhysicsTypes.h"

class btCollisionShape;
class btDiscreteDynamicsWorld;

namespace engine {

class World;
class Collider;
class Rigidbody;
class CharacterController;
struct CollisionMesh;
struct PhysicsObject;
struct PhysicsSettings;

// Something simulated alongside the bodies (the vehicle kit): called every fixed step just
// before and just after the simulation step.
class IPhysicsStepListener {
public:
    virtual ~IPhysicsStepListener() = default;
    virtual void BeforePhysicsStep(float /*step*/) {}
    virtual void AfterPhysicsStep(float /*step*/) {}
};

class PhysicsWorld : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    static PhysicsWorld* Of(World& world);
    // The physics of World::Current(), or none.
    static PhysicsWorld* Current();

    // ---- settings ----
    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);
    bool QueriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    // Two given colliders stop (or start again) colliding and triggering with each other.
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    // ---- queries ----
    // Casts see every transform as it is now; they never report a collider they start inside.
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit = nullptr,
                 float maxDistance = Math::Infinity, LayerMask mask = Layers::DefaultRaycastMask(),
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider on the ray, nearest first, each once.
    std::vector<RaycastHit> RaycastAll(
        const Vec3& origin, const Vec3& direction, float maxDistance = Math::Infinity,
        LayerMask mask = Layers::DefaultRaycastMask(),
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool Linecast(const Vec3& start, const Vec3& end, RaycastHit* hit = nullptr,
                  LayerMask mask = Layers::DefaultRaycastMask(),
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A sphere swept along the ray; `distance` of the hit is how far the sphere travelled.
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                    RaycastHit* hit = nullptr, float maxDistance = Math::Infinity,
                    LayerMask mask = Layers::DefaultRaycastMask(),
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere, each once.
    std::vector<Collider*> OverlapSphere(
        const Vec3& center, float radius, LayerMask mask = Layers::DefaultRaycastMask(),
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool CheckSphere(const Vec3& center, float radius,
                     LayerMask mask = Layers::DefaultRaycastMask(),
                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Pushes moved transforms into the simulation (queries and steps do it themselves).
    void SyncTransforms();

    // Every collider that takes part, in order of creation (the navigation mesh reads them).
    std::vector<Collider*> Colliders() const;
    int ObjectCount() const;

    // ---- frame hooks ----
    void OnFixedStep(double step) override;

    // ---- for colliders, bodies, controllers and the vehicle kit ----
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ReattachCollider(Collider& collider);
    void RebuildShape(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    // Mass, kinematic flag, gravity, damping, constraints or detection mode changed.
    void BodySettingsChanged(Rigidbody& body);
    void RefreshFiltering(PhysicsObject& object);
    // A character capsule moved itself; keep the simulation in step. `changesBefore` is the
    // world's transform-change count just before the move.
    void ControllerMoved(CharacterController& controller, std::uint64_t changesBefore);
    std::unique_ptr<btCollisionShape> ScaledTriangleMesh(
        const std::shared_ptr<const CollisionMesh>& mesh, const Vec3& scale);
    void AddStepListener(IPhysicsStepListener* listener);
    void RemoveStepListener(IPhysicsStepListener* listener);
    btDiscreteDynamicsWorld& Native();
    // Whether a and b may touch under the layer matrix and the ignore lists.
    bool MayCollide(const Collider& a, const Collider& b) const;
    float FixedStep() const;
    // The stamp objects moved from now on get (they keep the stamp of their last move).
    std::uint64_t MoveStamp() const;

    struct Impl;

private:
    Impl& Get() const;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
