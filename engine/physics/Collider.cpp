#include "engine/physics/Collider.h"

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

TR_REGISTER_COMPONENT(Collider)

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger_)
        .Field("center", &Collider::center_)
        .Field("friction", &Collider::friction_)
        .Field("bounciness", &Collider::bounciness_);
}

void Collider::OnEnable() {
    if (auto* physics = PhysicsWorld::Of(GetWorld())) physics->AddCollider(*this);
}

void Collider::OnDisable() {
    if (auto* physics = PhysicsWorld::Of(GetWorld())) physics->RemoveCollider(*this);
}

void Collider::OnTransformParentChanged() {
    if (!object_) return;
    if (auto* physics = PhysicsWorld::Of(GetWorld())) physics->ReattachCollider(*this);
}

void Collider::OnLayerChanged() {
    if (!object_) return;
    if (auto* physics = PhysicsWorld::Of(GetWorld())) physics->RefreshFiltering(*object_);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    // A trigger lives in a different kind of object; take it out and put it back.
    if (!object_) return;
    if (auto* physics = PhysicsWorld::Of(GetWorld())) {
        physics->RemoveCollider(*this);
        physics->AddCollider(*this);
    }
}

void Collider::SetCenter(const Vec3& center) {
    if (center_ == center) return;
    center_ = center;
    ShapeChanged();
}

void Collider::SetFriction(float friction) {
    friction_ = friction;
    if (object_) object_->ApplyMaterial();
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    if (object_) object_->ApplyMaterial();
}

void Collider::ShapeChanged() {
    auto* physics = PhysicsWorld::Of(GetWorld());
    if (!physics) return;
    if (object_)
        physics->RebuildShape(*this);
    else
        physics->AddCollider(*this);  // it may not have been buildable before
}

Bounds Collider::GetBounds() const {
    // The volume in the simulation is rebuilt for a new scale when transforms are synced.
    if (object_)
        if (auto* physics = PhysicsWorld::Of(GetWorld())) physics->SyncTransforms();
    const Transform& t = GetTransform();
    Vec3 scale = t.LossyScale();
    btTransform pose = ToBt(t.Position() + t.Rotation() * ScaledCenter(scale), t.Rotation());
    btVector3 lo, hi;
    if (object_ && object_->ShapeOf(*this)) {
        object_->ShapeOf(*this)->getAabb(pose, lo, hi);
    } else {
        auto shape = CreateShape(scale);
        if (!shape) return Bounds(t.Position(), Vec3::Zero());
        shape->getAabb(pose, lo, hi);
    }
    // The simulation pads convex volumes by a small margin; the bounds describe the volume.
    Bounds b = Bounds::FromMinMax(FromBt(lo), FromBt(hi));
    return b;
}

bool Collider::ContainsPoint(const Vec3&) const {
    return false;
}

}  // namespace engine
