/*
 * Implements the vector operations that need a square root, a clamp or an angle. The common
 * pattern is to measure a length, deal with the too-short case, and only then divide. Angles are
 * returned in degrees, and the blends clamp t to 0..1 unless their name says otherwise.
 */
#include "engine/math/Vec.h"

#include <algorithm>

#include "engine/math/MathUtil.h"

namespace engine {

Vec2 Vec2::Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Vec2{};
}
Vec2 Vec2::Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * Math::Clamp01(t);
}
Vec2 Vec2::MoveTowards(Vec2 current, Vec2 target, float maxDelta) {
    Vec2 d = target - current;
    float m = d.Magnitude();
    // Returning the target itself avoids overshoot and rounding drift, and the zero test protects
    // the division. From (0, 0) to (3, 4) with a step of 2, m is 5 and the result is (1.2, 1.6).
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
}
Vec2 Vec2::ClampMagnitude(Vec2 v, float maxLength) {
    float m = v.Magnitude();
    return m > maxLength ? v / m * maxLength : v;
}
float Vec2::Angle(Vec2 from, Vec2 to) {
    float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the quotient slightly past 1, where acos would give NaN.
    return std::acos(Math::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Math::Rad2Deg;
}
float Vec2::SignedAngle(Vec2 from, Vec2 to) {
    // Positive is counter-clockwise with y up: (1, 0) to (0, 1) gives 90. Sign(0) is 1, so
    // opposite vectors give 180, not -180.
    float sign = Math::Sign(from.x * to.y - from.y * to.x);
    return Angle(from, to) * sign;
}

Vec3 Vec3::Normalized() const {
    float m = Magnitude();
    // Very short vectors become zero instead of a noisy direction; the quaternion code tests for
    // that zero.
    return m > 1e-5f ? *this / m : Vec3{};
}
Vec3 Vec3::Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * Math::Clamp01(t);
}
Vec3 Vec3::LerpUnclamped(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}
Vec3 Vec3::MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float m = d.Magnitude();
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
}
Vec3 Vec3::Project(const Vec3& v, const Vec3& onNormal) {
    // Dividing by the squared length means `onNormal` need not be unit: (3, 4, 0) onto (2, 0, 0)
    // is 6 / 4 of it, (3, 0, 0).
    float sq = onNormal.SqrMagnitude();
    if (sq < Math::Epsilon) return {};
    return onNormal * (Dot(v, onNormal) / sq);
}
Vec3 Vec3::ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) {
    // A zero normal projects to zero, so `v` comes back unchanged.
    return v - Project(v, planeNormal);
}
Vec3 Vec3::Reflect(const Vec3& direction, const Vec3& normal) {
    // Needs a unit normal: (1, -1, 0) off (0, 1, 0) gives (1, 1, 0).
    return direction - normal * (2.0f * Dot(normal, direction));
}
Vec3 Vec3::ClampMagnitude(const Vec3& v, float maxLength) {
    float m = v.Magnitude();
    return m > maxLength ? v / m * maxLength : v;
}
float Vec3::Angle(const Vec3& from, const Vec3& to) {
    float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    return std::acos(Math::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Math::Rad2Deg;
}
float Vec3::SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    float angle = Angle(from, to);
    // Forward to right about up is +90, since their cross product is up.
    return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
}
Vec3 Vec3::Min(const Vec3& a, const Vec3& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vec3 Vec3::Max(const Vec3& a, const Vec3& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}
Vec3 Vec3::Slerp(const Vec3& a, const Vec3& b, float t) {
    t = Math::Clamp01(t);
    float la = a.Magnitude(), lb = b.Magnitude();
    // A zero vector has no direction to turn, so blend the components directly.
    if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
    Vec3 na = a / la, nb = b / lb;
    float dot = Math::Clamp(Dot(na, nb), -1.0f, 1.0f);
    float theta = std::acos(dot);
    float length = Math::LerpUnclamped(la, lb, t);
    // Nearly parallel vectors give no reliable axis. Leaving here also means that a tiny cross
    // product below can only come from opposite directions.
    if (theta < 1e-5f) return LerpUnclamped(na, nb, t).Normalized() * length;
    Vec3 axis = Cross(na, nb);
    if (axis.SqrMagnitude() < 1e-12f) {
        // Opposite directions: turn about any axis perpendicular to `a`.
        axis = Cross(na, std::fabs(na.x) < 0.9f ? Right() : Up());
    }
    axis = axis.Normalized();
    // Rodrigues' rotation of `na` about `axis` by theta * t.
    float angle = theta * t;
    Vec3 rotated = na * std::cos(angle) + Cross(axis, na) * std::sin(angle) +
                   axis * (Dot(axis, na) * (1.0f - std::cos(angle)));
    // Halfway from (2, 0, 0) to (0, 4, 0) this is length 3 at 45 degrees, about (2.12, 2.12, 0).
    return rotated * length;
}
Vec3 Vec3::SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                      float deltaTime) {
    // Each axis is its own spring, so the caller must hand back the same velocity on the next
    // call.
    return {Math::SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime),
            Math::SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime),
            Math::SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime)};
}

Vec4 Vec4::Lerp(const Vec4& a, const Vec4& b, float t) {
    return a + (b - a) * Math::Clamp01(t);
}

}  // namespace engine
