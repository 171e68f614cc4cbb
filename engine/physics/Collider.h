#pragma once
// Base of every collider component: a volume in the simulation that follows its object's
// transform. A solid collider under a rigid body becomes part of that body; any other collider
// is static (moved only by its transform). Triggers report overlaps instead of colliding.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"
#include "engine/physics/Bounds.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct PhysicsObject;

class Collider : public Component {
    TR_COMPONENT(Collider, Component)
public:
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // Offset of the volume from the object's origin, in the object's local space.
    const Vec3& Center() const { return center_; }
    void SetCenter(const Vec3& center);
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The rigid body this collider moves with (a trigger under a body follows it too).
    Rigidbody* AttachedRigidbody() const { return attachedBody_; }
    // True while the collider takes part in the simulation (enabled on an active object).
    bool IsInSimulation() const { return object_ != nullptr; }
    // World-space box around the volume.
    Bounds GetBounds() const;
    // Whether a world point lies inside the volume (always false for concave meshes, whose
    // inside is not defined).
    virtual bool ContainsPoint(const Vec3& point) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void OnLayerChanged() override;

    static void Reflect(TypeBuilder<Collider>& t);

    // For the physics layer: the volume in the object's local frame, centre excluded, with the
    // world scale `scale` applied. None when the collider cannot be built (reported by itself).
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const = 0;
    virtual bool IsController() const { return false; }
    // The centre offset with the world scale applied, in the object's rotation frame.
    Vec3 ScaledCenter(const Vec3& scale) const { return Vec3::Scale(center_, scale); }

protected:
    // Subclasses call this when their dimensions change so the simulation rebuilds the volume.
    void ShapeChanged();
    PhysicsObject* Object() const { return object_; }

private:
    friend class PhysicsWorld;
    friend struct PhysicsObject;
    bool isTrigger_ = false;
    Vec3 center_;
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;

    PhysicsObject* object_ = nullptr;  // its own object or its body's
    int childIndex_ = -1;              // index in the body's compound, -1 when alone
    Rigidbody* attachedBody_ = nullptr;
    Vec3 builtScale_;
};

}  // namespace engine
