#pragma once
// A simulated body: the object's solid colliders (on it and below it, down to any nested body)
// move together under forces, gravity and contacts, and the object's transform follows. A
// kinematic body is moved only by its transform or MovePosition/MoveRotation and pushes dynamic
// bodies aside. Angular velocities are in radians per second, in world space.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quat.h"
#include "engine/physics/PhysicsTypes.h"

class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;
struct PhysicsObject;

class Rigidbody : public Component {
    TR_COMPONENT(Rigidbody, Component)
public:
    float Mass() const { return mass_; }
    void SetMass(float mass);
    // Linear drag: the share of speed lost per second is roughly drag * 1 s at low drag.
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return isKinematic_; }
    // Switching to kinematic stops the body dead where it is.
    void SetKinematic(bool kinematic);
    int Constraints() const { return constraints_; }
    void SetConstraints(int constraints);
    CollisionDetectionMode GetCollisionDetectionMode() const { return collisionDetection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    // Centre of mass in the object's local space (the origin unless content moves it).
    const Vec3& CenterOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(const Vec3& local);
    Vec3 WorldCenterOfMass() const;

    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& radiansPerSecond);
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;
    Vec3 Position() const;
    Quat Rotation() const;

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    // A push away from `center` that fades linearly to nothing at `radius`.
    void AddExplosionForce(float force, const Vec3& center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    // Kinematic bodies sweep to the target during the next step (pushing what is in the way);
    // dynamic bodies are placed there.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // The solid colliders that make up the body.
    const std::vector<Collider*>& AttachedColliders() const;
    bool IsInSimulation() const { return object_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<Rigidbody>& t);

    // For the physics layer and the vehicle kit.
    btRigidBody* Native() const;
    // Raised just before the simulation body goes away (its users must let go of it).
    Event<Rigidbody&> nativeRemoving;

private:
    friend class PhysicsWorld;
    friend struct PhysicsObject;
    void SettingsChanged();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    int constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Discrete;
    Vec3 centerOfMass_;
    // Kept while the body is out of the simulation so it starts with them.
    Vec3 velocity_;
    Vec3 angularVelocity_;

    PhysicsObject* object_ = nullptr;
    bool hasMoveTarget_ = false;
    Vec3 movePosition_;
    Quat moveRotation_;
};

}  // namespace engine
