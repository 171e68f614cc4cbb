/*
 * Answers which collider, shape, transform and material stand behind a simulation object, choosing
 * by its kind between the lone collider and a body's list of children.
 */
#include "engine/physics/PhysicsObject.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

bool PhysicsObject::IsDynamic() const {
    return kind == Kind::Body && body && !body->IsKinematic();
}

Collider* PhysicsObject::ColliderAt(int i) const {
    if (kind != Kind::Body) return collider;
    // A direct body has no compound, so the index means nothing here and the sole child answers,
    // even for -1.
    if (direct) return children.empty() ? nullptr : children.front();
    return i >= 0 && i < static_cast<int>(children.size()) ? children[i] : nullptr;
}

btCollisionShape* PhysicsObject::ShapeOf(const Collider& c) const {
    if (kind != Kind::Body) return &c == collider ? shape.get() : nullptr;
    // children and childShapes run in parallel, so both must be changed in the same order.
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i] == &c) return childShapes[i].get();
    return nullptr;
}

Transform& PhysicsObject::FollowedTransform() const {
    return kind == Kind::Body ? body->GetTransform() : collider->GetTransform();
}

void PhysicsObject::ApplyMaterial() {
    // Has no effect before the native object exists, so it must be called after that is created.
    if (!native) return;
    const Collider* source =
        kind == Kind::Body ? (children.empty() ? nullptr : children.front()) : collider;
    if (!source) return;
    // The simulation keeps one material per object; a body takes its first collider's.
    native->setFriction(source->Friction());
    native->setRestitution(source->Bounciness());
}

}  // namespace engine
