#pragma once
// Internal to the physics layer: the state behind PhysicsWorld.
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsObject.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

struct CollisionMesh;

// The dynamics world with a hook between contact detection and solving, where contacts of
// colliders that must not touch (mixed layers in one body, ignored pairs) are dropped.
class SimulationWorld : public btDiscreteDynamicsWorld {
public:
    SimulationWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                    btCollisionConfiguration* c, PhysicsWorld::Impl& impl)
        : btDiscreteDynamicsWorld(d, b, s, c), impl_(impl) {}
    void performDiscreteCollisionDetection() override;

private:
    PhysicsWorld::Impl& impl_;
};

class SimulationDispatcher : public btCollisionDispatcher {
public:
    SimulationDispatcher(btCollisionConfiguration* c, PhysicsWorld::Impl& impl)
        : btCollisionDispatcher(c), impl(impl) {}
    PhysicsWorld::Impl& impl;
};

struct TriangleMeshData {
    std::shared_ptr<const CollisionMesh> mesh;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    PhysicsWorld& owner;
    World& world;
    PhysicsSettings settings;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<SimulationDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::unique_ptr<SimulationWorld> dynamics;

    std::vector<std::unique_ptr<PhysicsObject>> objects;
    std::unordered_set<std::uint64_t> ignoredPairs;      // keys of collider pairs
    std::unordered_map<std::uint64_t, int> ignoreCount;  // collider sequence -> pairs
    std::map<const CollisionMesh*, std::shared_ptr<TriangleMeshData>> meshes;
    std::vector<IPhysicsStepListener*> stepListeners;
    ContactTracker contacts;
    std::uint64_t stepCount = 0;
    std::uint64_t syncedChanges = ~0ull;  // the world's transform-change count when last synced
    std::vector<Transform*> changed;      // scratch for SyncTransforms

    std::uint64_t NextStep() const { return stepCount + 1; }
    float Step() const;

    // Objects.
    PhysicsObject& NewObject(PhysicsObject::Kind kind);
    void DeleteObject(PhysicsObject& object);
    void Insert(PhysicsObject& object);
    void Withdraw(PhysicsObject& object);
    void Refilter(PhysicsObject& object);
    void UpdateLayers(PhysicsObject& object);
    bool CreateLone(Collider& c);
    bool AddChild(PhysicsObject& body, Collider& c);
    void RemoveChild(PhysicsObject& body, Collider& c);
    void Detach(Collider& c);
    void PlaceLone(PhysicsObject& object);
    void PlaceBody(PhysicsObject& object);
    void WakeTouching(PhysicsObject& object);
    void UpdateBodyChildren(PhysicsObject& object, bool force);
    void UpdateChildTransforms(PhysicsObject& body);
    void UpdateMass(PhysicsObject& object);
    void UpdateDirect(PhysicsObject& body);
    void ApplyBodySettings(PhysicsObject& object);
    Rigidbody* FindBody(const Collider& c, const Rigidbody* excluding = nullptr) const;

    // Filtering.
    static std::uint64_t PairKey(std::uint64_t a, std::uint64_t b);
    bool IsIgnored(const Collider& a, const Collider& b) const;
    bool Allowed(const Collider& a, const Collider& b) const;
    bool NeedBroadphase(const PhysicsObject& a, const PhysicsObject& b) const;
    void FilterContacts();

    // Stepping.
    void Sync();
    void ApplyMoveTargets(float step);
    void WriteBack();
    void SweepContinuous();
    std::shared_ptr<TriangleMeshData> MeshData(const std::shared_ptr<const CollisionMesh>& mesh);
};

// Where a collider's volume and a body's centre of mass are, from their transforms.
btTransform ShapePose(const Collider& c, const Vec3& scale);
btTransform BodyPose(const Rigidbody& body);

// Live: enabled, created and on an object whose every ancestor is active and not being
// destroyed. Deactivation and destruction call OnDisable before the hierarchy flags settle.
bool IsLive(const Component& c);

}  // namespace engine
