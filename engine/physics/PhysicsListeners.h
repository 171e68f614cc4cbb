#pragma once
// Interfaces that components implement to hear about contacts. The physics layer calls them
// after the simulation step in which the contact began or ended, on every active component of
// the collider's object, of its rigid body's object and (for triggers) of its root.
#include "engine/physics/PhysicsTypes.h"

namespace engine {

struct ControllerColliderHit;

class ITriggerListener {
public:
    virtual ~ITriggerListener() = default;
    // `other` is the collider on the other side of the pair; it may itself be a trigger.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

class ICollisionListener {
public:
    virtual ~ICollisionListener() = default;
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

// Called during CharacterController::Move for every collider the capsule ran into.
class IControllerHitListener {
public:
    virtual ~IControllerHitListener() = default;
    virtual void OnControllerColliderHit(const ControllerColliderHit& hit) = 0;
};

}  // namespace engine
