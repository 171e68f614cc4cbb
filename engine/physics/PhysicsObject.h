#pragma once
// Internal to the physics layer: one collision object of the simulation. A lone collider
// (static or trigger), a character capsule, or a rigid body holding the compound of its solid
// colliders.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct PhysicsObject {
    enum class Kind { Static, Trigger, Controller, Body };

    Kind kind = Kind::Static;
    std::unique_ptr<btRigidBody> native;
    // Lone colliders: their volume. Bodies: the compound, its child volumes in compound order
    // and a placeholder that keeps an empty compound's bounds valid.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btCollisionShape> placeholder;

    Transform* transform = nullptr;  // the transform it follows (the body's or the collider's)
    // Bodies: transforms of their colliders on other objects than the body's, checked on sync.
    std::vector<Transform*> childTransforms;
    Collider* collider = nullptr;     // lone colliders and capsules
    Rigidbody* body = nullptr;        // bodies
    std::vector<Collider*> children;  // bodies: compound order
    Rigidbody* follows = nullptr;     // a trigger under a body moves with it

    std::uint32_t layerBits = 0;     // layers of its colliders
    std::uint32_t collidesWith = 0;  // layers any of them collides with
    bool filterContacts = false;     // mixed layers or ignored pairs: filter each contact
    // A body of one collider at its centre of mass simulates that collider's volume itself,
    // without the compound around it.
    bool direct = false;
    bool inWorld = false;
    std::uint64_t movedStep = 0;      // the step before which it last moved
    size_t index = 0;                 // position in the world's list
    btVector3 stepVelocity{0, 0, 0};  // linear velocity before the current step
    btVector3 stepStart{0, 0, 0};     // centre of mass before the current step
    float sweepRadius = 0;            // continuous detection: radius of the swept sphere

    bool IsTrigger() const { return kind == Kind::Trigger; }
    // One collider stands behind every contact and hit of this object.
    bool Single() const { return kind != Kind::Body || direct; }
    bool IsBody() const { return kind == Kind::Body; }
    bool IsDynamic() const;
    // The body a contact with this object counts for (its own, or the one a trigger follows).
    Rigidbody* OwnerBody() const { return kind == Kind::Body ? body : follows; }
    // The collider behind a contact or hit: `index` is the compound child for bodies.
    Collider* ColliderAt(int index) const;
    btCollisionShape* ShapeOf(const Collider& c) const;
    Transform& FollowedTransform() const;
    void ApplyMaterial();
    static PhysicsObject* Of(const btCollisionObject* object) {
        return object ? static_cast<PhysicsObject*>(object->getUserPointer()) : nullptr;
    }
};

}  // namespace engine
