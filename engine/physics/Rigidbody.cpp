/*
 * Passes settings, velocities and forces on to a Bullet body, which is present only while object_
 * is set. Setters store the value in the component first and then reach for the body, so a body
 * outside the simulation keeps what it was given. Pose and velocity reads prefer the live body and
 * otherwise fall back on the stored fields or the transform. Forces and torques are dropped
 * without a body or while kinematic. Bullet's frame sits at the centre of mass, so Position has to
 * convert back to the object's origin.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>
#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

TR_REGISTER_COMPONENT(Rigidbody)

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    // These are plain member pointers, so a value written through one skips the setter along with
    // its clamp.
    t.Field("mass", &Rigidbody::mass_)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("constraints", &Rigidbody::constraints_)
        .Field("collisionDetectionMode", &Rigidbody::collisionDetection_)
        .Field("centerOfMass", &Rigidbody::centerOfMass_)
        .Field("velocity", &Rigidbody::velocity_)
        .Field("angularVelocity", &Rigidbody::angularVelocity_);
}

void Rigidbody::OnEnable() {
    if (auto* physics = PhysicsWorld::Of(GetWorld())) physics->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (auto* physics = PhysicsWorld::Of(GetWorld())) physics->RemoveBody(*this);
}

void Rigidbody::SettingsChanged() {
    // Outside the simulation there is nothing to update: the new value waits in its field until
    // OnEnable hands the component to AddBody.
    if (!object_) return;
    if (auto* physics = PhysicsWorld::Of(GetWorld())) physics->BodySettingsChanged(*this);
}

void Rigidbody::SetMass(float mass) {
    // Bullet takes a mass of zero to mean a static body, so SetMass(0) stores 1e-7 and the body
    // stays movable.
    mass_ = std::max(mass, 1e-7f);
    SettingsChanged();
}
void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    SettingsChanged();
}
void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    SettingsChanged();
}
void Rigidbody::SetUseGravity(bool use) {
    if (useGravity_ == use) return;
    useGravity_ = use;
    SettingsChanged();
}
void Rigidbody::SetKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    SettingsChanged();
}
void Rigidbody::SetConstraints(int constraints) {
    constraints_ = constraints;
    SettingsChanged();
}
void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    collisionDetection_ = mode;
    SettingsChanged();
}
void Rigidbody::SetCenterOfMass(const Vec3& local) {
    if (centerOfMass_ == local) return;
    centerOfMass_ = local;
    if (!object_) return;
    // The simulated frame sits at the centre of mass: rebuild it around the new one.
    if (auto* physics = PhysicsWorld::Of(GetWorld())) {
        physics->RemoveBody(*this);
        physics->AddBody(*this);
    }
}

Vec3 Rigidbody::WorldCenterOfMass() const {
    if (object_) return FromBt(object_->native->getCenterOfMassPosition());
    return GetTransform().TransformPoint(centerOfMass_);
}

Vec3 Rigidbody::Velocity() const {
    return object_ ? FromBt(object_->native->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
    velocity_ = velocity;
    // A kinematic body remembers the value but its Bullet body is left alone.
    if (!object_ || isKinematic_) return;
    object_->native->setLinearVelocity(ToBt(velocity));
    // Bullet does not move a sleeping body, so a real velocity has to wake it; setting zero lets
    // it sleep on.
    if (velocity.SqrMagnitude() > 0) object_->native->activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
    return object_ ? FromBt(object_->native->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& radiansPerSecond) {
    angularVelocity_ = radiansPerSecond;
    if (!object_ || isKinematic_) return;
    object_->native->setAngularVelocity(ToBt(radiansPerSecond));
    if (radiansPerSecond.SqrMagnitude() > 0) object_->native->activate(true);
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    if (!object_) return velocity_;
    btRigidBody& n = *object_->native;
    // Bullet wants the point relative to the centre of mass and adds the spin's share there:
    // turning at 2 rad/s, a point 3 units from the axis gains 6 units per second.
    return FromBt(n.getVelocityInLocalPoint(ToBt(worldPoint) - n.getCenterOfMassPosition()));
}

Vec3 Rigidbody::Position() const {
    if (!object_) return GetTransform().Position();
    const btTransform& com = object_->native->getWorldTransform();
    // Takes the rotated offset off the centre of mass to get the object's origin. With an offset
    // of (0, 1, 0), no rotation and a Bullet origin at (0, 5, 0), the result is (0, 4, 0).
    return FromBt(com.getOrigin()) - FromBt(com.getRotation()) * centerOfMass_;
}

Quat Rigidbody::Rotation() const {
    if (!object_) return GetTransform().Rotation();
    return FromBt(object_->native->getWorldTransform().getRotation()).Normalized();
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (!object_ || isKinematic_) return;
    btRigidBody& n = *object_->native;
    switch (mode) {
        case ForceMode::Force:
            n.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass later, so multiplying first cancels it: 3 on a mass of 4
            // is applied as 12 and still accelerates by 3.
            n.applyCentralForce(ToBt(force * mass_));
            break;
        case ForceMode::Impulse:
            n.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            n.applyCentralImpulse(ToBt(force * mass_));
            break;
    }
    // Applying a force does not wake a body in Bullet; without this a sleeping one would stay put.
    n.activate(true);
}

void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
    AddForce(Rotation() * localForce, mode);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!object_ || isKinematic_) return;
    btRigidBody& n = *object_->native;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            n.applyTorque(t);
            break;
        case ForceMode::Impulse:
            n.applyTorqueImpulse(t);
            break;
        case ForceMode::Acceleration:
            // Inverting the inverse inertia gives the world inertia tensor, so the torque produces
            // the requested angular acceleration whatever the body's shape and mass.
            n.applyTorque(n.getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::VelocityChange:
            // Added straight to the spin, with no inertia involved. The angular factor scales each
            // axis, so an axis with factor zero gains nothing.
            n.setAngularVelocity(n.getAngularVelocity() + t * n.getAngularFactor());
            break;
    }
    n.activate(true);
}

void Rigidbody::AddRelativeTorque(const Vec3& localTorque, ForceMode mode) {
    AddTorque(Rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (!object_ || isKinematic_) return;
    btRigidBody& n = *object_->native;
    // The lever arm runs from the centre of mass in world axes; a force whose line passes through
    // that centre adds no spin.
    btVector3 rel = ToBt(worldPoint) - n.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            n.applyForce(ToBt(force), rel);
            break;
        case ForceMode::Acceleration:
            n.applyForce(ToBt(force * mass_), rel);
            break;
        case ForceMode::Impulse:
            n.applyImpulse(ToBt(force), rel);
            break;
        case ForceMode::VelocityChange:
            n.applyImpulse(ToBt(force * mass_), rel);
            break;
    }
    n.activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vec3& center, float radius,
                                  float upwardsModifier, ForceMode mode) {
    if (!object_ || isKinematic_) return;
    // Lowering the origin tilts the push upwards. Distance and falloff below are measured from
    // this lowered point too.
    Vec3 origin = center - Vec3::Up() * upwardsModifier;
    Vec3 target = WorldCenterOfMass();
    Vec3 away = target - origin;
    float distance = away.Magnitude();
    if (radius > 0 && distance > radius) return;
    // At distance 4 of radius 10 the push keeps 0.6 of its force. A radius of zero or less means
    // no range limit and no fading.
    float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // Right at the origin there is no direction to normalise, so the push goes straight up instead
    // of dividing by zero.
    Vec3 direction = distance > 1e-6f ? away / distance : Vec3::Up();
    AddForce(direction * (force * falloff), mode);
}

void Rigidbody::MovePosition(const Vec3& position) {
    // The first request fills the other half of the target with the current pose, so moving alone
    // does not turn the body. While a target is pending, a rotation already asked for is kept.
    if (!hasMoveTarget_) moveRotation_ = Rotation();
    movePosition_ = position;
    hasMoveTarget_ = true;
    if (!object_) GetTransform().SetPosition(position);
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    if (!hasMoveTarget_) movePosition_ = Position();
    moveRotation_ = rotation.Normalized();
    hasMoveTarget_ = true;
    if (!object_) GetTransform().SetRotation(rotation);
}

bool Rigidbody::IsSleeping() const {
    return object_ && !isKinematic_ && object_->native->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (!object_ || isKinematic_) return;
    btRigidBody& n = *object_->native;
    // The velocities are cleared first, or the body would carry on at its old speed once woken.
    n.setLinearVelocity(btVector3(0, 0, 0));
    n.setAngularVelocity(btVector3(0, 0, 0));
    n.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (object_ && !isKinematic_) object_->native->activate(true);
}

const std::vector<Collider*>& Rigidbody::AttachedColliders() const {
    // One shared empty list, so that a reference can be returned when there is no body.
    static const std::vector<Collider*> none;
    return object_ ? object_->children : none;
}

btRigidBody* Rigidbody::Native() const {
    return object_ ? object_->native.get() : nullptr;
}

}  // namespace engine
