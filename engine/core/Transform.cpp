/*
 * Stores each pose as local values and derives world values through the chain of parents. Setters
 * given world values convert them to local ones, and the local setters end in MarkDirty, which
 * stamps the change and invalidates cached matrices below. LocalToWorldMatrix rebuilds those on
 * demand, while world rotation and scale are worked out from the chain on each call. Parent
 * pointers and the parents' child lists mirror each other, so linking code has to update both.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

TR_REGISTER_COMPONENT(Transform)

void Transform::MarkDirty() {
    changedAt_ = GetEntity().GetWorld().NoteTransformChanged();
    MarkMatrixDirty();
}

void Transform::MarkMatrixDirty() {
    // Already dirty: so is everything below (a child's matrix is only ever computed after its
    // parent's), and nothing needs visiting.
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->MarkMatrixDirty();
}

// Compares the stamps of this transform and its ancestors with this transform's own clearedAt_. If
// a parent was stamped 8 and this one cleared at 5, it has changed; after clearing at 8 it has
// not. A new transform starts as changed, with 1 against 0.
bool Transform::HasChanged() const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t->changedAt_ > clearedAt_) return true;
    return false;
}

void Transform::ClearChanged() {
    clearedAt_ = GetEntity().GetWorld().TransformChanges();
}

const Mat4& Transform::LocalToWorldMatrix() const {
    if (dirty_) {
        Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
        // The recursion cleans the ancestors first, which keeps the rule that nothing below a
        // dirty transform is clean.
        localToWorld_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return localToWorld_;
}

Vec3 Transform::Position() const {
    if (!parent_) return localPosition_;
    return LocalToWorldMatrix().GetColumn3(3);
}

void Transform::SetPosition(const Vec3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quat Transform::Rotation() const {
    return parent_ ? (parent_->Rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(const Quat& q) {
    // Solves world = parent * local for local, hence the parent's inverse on the left.
    SetLocalRotation(parent_ ? (Quat::Inverse(parent_->Rotation()) * q).Normalized()
                             : q.Normalized());
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = q.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}

Vec3 Transform::LossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale_);
    return s;
}

void Transform::SetForward(const Vec3& direction) {
    // Shorter than about 1e-6, the vector gives no usable direction, so the rotation stays as it
    // is.
    if (direction.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quat::LookRotation(direction, Up()));
}

void Transform::SetUp(const Vec3& direction) {
    if (direction.SqrMagnitude() < 1e-12f) return;
    // The turn is expressed in world space, so it goes on the left of the current rotation.
    SetRotation(Quat::FromToRotation(Up(), direction) * Rotation());
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return LocalToWorldMatrix().Inverse().MultiplyPoint3x4(p);
}

Vec3 Transform::InverseTransformVector(const Vec3& v) const {
    return LocalToWorldMatrix().Inverse().MultiplyVector(v);
}

void Transform::Translate(const Vec3& delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    Quat r = Quat::Euler(eulerDegrees);
    // Self multiplies on the right, turning about the transform's own axes; World multiplies on
    // the left, turning about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * Rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * Quat::AngleAxis(degrees, axis));
    else
        SetRotation(Quat::AngleAxis(degrees, axis) * Rotation());
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = Quat::AngleAxis(degrees, axis);
    // Swings the offset from the point: at (3,0,0) around (1,0,0), 180 degrees about the y axis
    // turns the offset (2,0,0) into (-2,0,0), ending at (-1,0,0).
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 d = target - Position();
    if (d.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quat::LookRotation(d, worldUp));
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::RemoveChild(Transform* child) {
    std::erase(children_, child);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Refuses this transform itself or a descendant as parent: a cycle would make every walk up
    // parent_ endless.
    for (Transform* p = parent; p; p = p->parent_) {
        if (p == this) {
            Log::Error(
                Format("'{0}' cannot become a child of its own descendant", GetEntity().name));
            return;
        }
    }
    Entity& entity = GetEntity();
    if (parent && entity.IsKeptAcrossScenes()) entity.keepAcrossScenes_ = false;
    // Read before relinking, because these values are computed through the old parent.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    if (parent_) parent_->RemoveChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        if (parent_) {
            localRotation_ = (Quat::Inverse(parent_->Rotation()) * worldRot).Normalized();
            Vec3 ps = parent_->LossyScale();
            // With a parent at (10,0,0), unrotated and scaled by 2, a child at world (14,0,0) with
            // scale 1 gets local scale 0.5 and local position (2,0,0). An axis on which the
            // parent's scale is zero gets 0 instead of a division by zero.
            localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0};
            localPosition_ = parent_->InverseTransformPoint(worldPos);
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    // Needed even when the local values are kept, since the world pose now follows another parent.
    MarkDirty();
    // Prototypes are only relinked: no activation update and no callbacks.
    if (entity.IsPrototype()) return;
    World::Scope scope(entity.GetWorld());
    entity.UpdateActiveInHierarchy(parent_ ? parent_->GetEntity().ActiveInHierarchy() : true);
    // Tell every component below that its place in the hierarchy changed (bodies regroup).
    std::vector<Transform*> stack{this};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        std::vector<Component*> components;
        // The pointers are gathered first, so a callback that adds a component does not disturb
        // this iteration.
        for (auto& c : t->GetEntity().Components()) components.push_back(c.get());
        for (Component* c : components) c->OnTransformParentChanged();
        for (Transform* child : t->children_) stack.push_back(child);
    }
}

// Does no cycle check, so the caller must not pass this transform or a descendant. Null unlinks
// it.
void Transform::AttachTo(Transform* parent) {
    if (parent_) parent_->RemoveChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    MarkDirty();
}

void Transform::DetachChildren() {
    // Iterates over a copy, as each SetParent erases the child from children_. The children keep
    // their world pose.
    for (Transform* c : std::vector<Transform*>(children_)) c->SetParent(nullptr);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[index];
}

// Empty parts are skipped, so "/a//b/" equals "a/b" and an empty path returns this transform. The
// first child with a matching name is taken without backtracking: if two are named "a" and only
// the second has a "b", "a/b" gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (c->GetEntity().name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

int Transform::SiblingIndex() const {
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    // Clamped after removal, against the remaining siblings: moving A in A, B, C to index 4 leaves
    // B, C and inserts at 2, the end.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

// True for the transform itself as well as for ancestors at any depth.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

}  // namespace engine
