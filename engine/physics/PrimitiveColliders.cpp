// Box, sphere and capsule colliders: their volumes and point tests.
#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

TR_REGISTER_COMPONENT(BoxCollider)
TR_REGISTER_COMPONENT(SphereCollider)
TR_REGISTER_COMPONENT(CapsuleCollider)

namespace {
Vec3 Abs(const Vec3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float MaxAbs(const Vec3& v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}
// A world point in the collider's frame, relative to its centre, in world units.
Vec3 LocalOffset(const Collider& c, const Vec3& point, Vec3& scale) {
    const Transform& t = c.GetTransform();
    scale = t.LossyScale();
    // The centre is scaled first, then turned and moved. The return value undoes only position and
    // rotation, so it must be compared with scaled sizes.
    Vec3 centre = t.Position() + t.Rotation() * c.ScaledCenter(scale);
    return Quat::Inverse(t.Rotation()) * (point - centre);
}
// Convex margins stay inside the volume; small volumes get a proportionally small margin.
void FitMargin(btConvexInternalShape& shape, float smallestHalfSize) {
    // One tenth of the smallest half size, held to 0.001..0.04: a half size of 0.2 gives 0.02,
    // while 1 would give 0.1 and is cut to 0.04.
    shape.setMargin(std::clamp(smallestHalfSize * 0.1f, 0.001f, 0.04f));
}
}  // namespace

// ---- box ------------------------------------------------------------------------------------

void BoxCollider::SetSize(const Vec3& size) {
    if (size_ == size) return;
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vec3& scale) const {
    // Abs makes a negative size or a mirroring scale give the same box as a positive one.
    Vec3 half = Abs(Vec3::Scale(size_, scale)) * 0.5f;
    // Keeps a box with a zero size on some axis from becoming completely flat.
    half = Vec3::Max(half, Vec3(1e-4f, 1e-4f, 1e-4f));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    FitMargin(*box, std::min({half.x, half.y, half.z}));
    return box;
}

bool BoxCollider::ContainsPoint(const Vec3& point) const {
    Vec3 scale;
    Vec3 local = LocalOffset(*this, point, scale);
    Vec3 half = Abs(Vec3::Scale(size_, scale)) * 0.5f;
    // The comparison is strict and uses the size without the floor of CreateShape: a point on a
    // face is outside, and a box with a zero size contains nothing.
    return std::fabs(local.x) < half.x && std::fabs(local.y) < half.y &&
           std::fabs(local.z) < half.z;
}

// ---- sphere ---------------------------------------------------------------------------------

void SphereCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vec3& scale) const {
    // A sphere cannot stretch into an ellipsoid, so the largest axis decides: radius 0.5 under
    // scale (1, -3, 2) becomes 1.5.
    return std::make_unique<btSphereShape>(std::max(1e-4f, std::fabs(radius_) * MaxAbs(scale)));
}

bool SphereCollider::ContainsPoint(const Vec3& point) const {
    Vec3 scale;
    Vec3 local = LocalOffset(*this, point, scale);
    float r = std::fabs(radius_) * MaxAbs(scale);
    return local.SqrMagnitude() < r * r;
}

// ---- capsule --------------------------------------------------------------------------------

void CapsuleCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (height_ == height) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Clamped before the comparison, so setting 7 on a capsule that already has 2 causes no
    // rebuild.
    axis = std::clamp(axis, 0, 2);
    if (direction_ == axis) return;
    direction_ = axis;
    ShapeChanged();
}

// Splits a capsule into its radius and the length of its straight part. Radius 0.5 and height 2 on
// axis 1 under scale (1, 2, 3) give radius 0.5 * 3 = 1.5, total 2 * 2 = 4 and cylinder 4 - 3 = 1.
// When the caps use up the whole height the cylinder is 0 and a sphere remains.
void CapsuleCollider::ScaledCapsule(float radius, float height, int axis, const Vec3& scale,
                                    float& scaledRadius, float& cylinder) {
    axis = std::clamp(axis, 0, 2);
    Vec3 s = Abs(scale);
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    scaledRadius = std::max(1e-4f, std::fabs(radius) * across);
    float total = std::fabs(height) * s[axis];
    cylinder = std::max(0.0f, total - 2.0f * scaledRadius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vec3& scale) const {
    float r, cylinder;
    ScaledCapsule(radius_, height_, direction_, scale, r, cylinder);
    // Bullet's capsules take the length of the straight part, not the total height.
    if (direction_ == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (direction_ == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

bool CapsuleCollider::ContainsPoint(const Vec3& point) const {
    Vec3 scale;
    Vec3 local = LocalOffset(*this, point, scale);
    float r, cylinder;
    ScaledCapsule(radius_, height_, direction_, scale, r, cylinder);
    int axis = std::clamp(direction_, 0, 2);
    Vec3 onAxis;
    // The nearest point on the straight part. Being closer to it than the radius covers both the
    // sides and the round ends.
    onAxis[axis] = std::clamp(local[axis], -cylinder * 0.5f, cylinder * 0.5f);
    return (local - onAxis).SqrMagnitude() < r * r;
}

}  // namespace engine
