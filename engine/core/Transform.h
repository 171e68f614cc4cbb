#pragma once
// Position, rotation and scale of an entity within a hierarchy of ordered children.
// Rotations compose parent * local; world values are cached and refreshed on demand.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

enum class Space { Self, World };

class Transform : public Component {
    TR_COMPONENT(Transform, Component)
public:
    Vec3 Position() const;
    void SetPosition(const Vec3& p);
    Quat Rotation() const;
    void SetRotation(const Quat& q);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vec3& e) { SetRotation(Quat::Euler(e)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    const Vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p);
    const Quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q);
    Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Quat::Euler(e)); }
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s);
    // World scale, ignoring shear.
    Vec3 LossyScale() const;

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    // Turns the transform the least so that its forward / up axis points along `direction`.
    void SetForward(const Vec3& direction);
    void SetUp(const Vec3& direction);

    const Mat4& LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vec3 TransformPoint(const Vec3& p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
    Vec3 InverseTransformPoint(const Vec3& p) const;
    // Directions are rotated only; vectors are also scaled.
    Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return Quat::Inverse(Rotation()) * d; }
    Vec3 TransformVector(const Vec3& v) const { return LocalToWorldMatrix().MultiplyVector(v); }
    Vec3 InverseTransformVector(const Vec3& v) const;

    void Translate(const Vec3& delta, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& target, const Vec3& worldUp = Vec3::Up());
    void LookAt(const Transform& target, const Vec3& worldUp = Vec3::Up()) {
        LookAt(target.Position(), worldUp);
    }

    Transform* Parent() const { return parent_; }
    Transform& Root();
    // Keeps the world pose by default; otherwise keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    void DetachFromParent() { SetParent(nullptr); }
    void DetachChildren();
    const std::vector<Transform*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(ChildCount() + 1)); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform& ancestor) const;
    // For loaders: link under `parent` keeping the local values, without callbacks.
    void AttachTo(Transform* parent);

    // Whether this transform or an ancestor moved since the last ClearChanged (physics clears
    // it when it has taken the new pose).
    bool HasChanged() const;
    void ClearChanged();

private:
    friend class Entity;
    friend class World;
    void MarkDirty();
    void MarkMatrixDirty();
    void RemoveChild(Transform* child);

    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Mat4 localToWorld_;
    // The world matrix needs recomputing; a dirty transform's descendants are all dirty too.
    mutable bool dirty_ = true;
    // World change counts: of this transform's own last move, and of its last ClearChanged. A
    // move stamps only the transform moved, so moving a big hierarchy costs the same as one.
    std::uint64_t changedAt_ = 1;
    std::uint64_t clearedAt_ = 0;
};

}  // namespace engine
