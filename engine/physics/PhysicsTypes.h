#pragma once
// Plain values of the physics layer: cast results, contacts, force modes and flags.
#include <vector>

#include "engine/core/Enums.h"
#include "engine/math/Vec.h"

namespace engine {

class Collider;
class Entity;
class Rigidbody;
class Transform;

// Whether a query reports trigger volumes.
TR_ENUM(QueryTriggerInteraction, int, UseGlobal = 0, Ignore = 1, Collide = 2)

// How AddForce and AddTorque interpret their vector: a force (mass * distance / s^2) or an
// acceleration applied over the step, an impulse or a velocity change applied at once.
TR_ENUM(ForceMode, int, Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5)

TR_ENUM(CollisionDetectionMode, int, Discrete = 0, Continuous = 1)

// Axes of a rigid body that the simulation may not move or turn (bit flags, combinable).
namespace RigidbodyConstraints {
inline constexpr int None = 0;
inline constexpr int FreezePositionX = 2;
inline constexpr int FreezePositionY = 4;
inline constexpr int FreezePositionZ = 8;
inline constexpr int FreezeRotationX = 16;
inline constexpr int FreezeRotationY = 32;
inline constexpr int FreezeRotationZ = 64;
inline constexpr int FreezePosition = 14;
inline constexpr int FreezeRotation = 112;
inline constexpr int FreezeAll = 126;
}  // namespace RigidbodyConstraints

// Where a character controller's last move touched something (bit flags).
namespace CollisionFlags {
inline constexpr int None = 0;
inline constexpr int Sides = 1;
inline constexpr int Above = 2;
inline constexpr int Below = 4;
}  // namespace CollisionFlags

// One hit of a ray or sphere cast. Pointers stay valid until the end of the frame.
struct RaycastHit {
    Collider* collider = nullptr;
    Entity* entity = nullptr;        // the collider's object
    Rigidbody* rigidbody = nullptr;  // the body the collider moves with, if any
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    int triangleIndex = -1;  // mesh colliders only

    Transform* GetTransform() const;
};

struct ContactPoint {
    Vec3 point;
    Vec3 normal;           // points from the other collider towards this one
    float separation = 0;  // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision callback learns about the other side of a contact.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Entity* entity = nullptr;        // the other collider's object
    Rigidbody* rigidbody = nullptr;  // the other body, if any
    Collider* thisCollider = nullptr;
    // Velocity of the other side relative to this one, taken before the step that made contact.
    Vec3 relativeVelocity;
    Vec3 impulse;  // total impulse the solver applied at the contacts this step
    std::vector<ContactPoint> contacts;  // empty on exit
};

}  // namespace engine
