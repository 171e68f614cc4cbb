/*
 * Builds, blends and takes apart rotations held as quaternions. Angles come in as degrees and are
 * halved into sine and cosine by AngleAxis, on which Euler is built; EulerAngles and ToAngleAxis
 * go the other way. A quaternion and its negative are the same rotation, so the blends, Angle and
 * ToAngleAxis each handle the sign before using a dot product or w. Inputs too short to give a
 * direction fall back to the identity.
 */
#include "engine/math/Quat.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {

namespace {
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    // fmod keeps the sign of its input, so -30 arrives here negative and becomes 330.
    if (d < 0.0f) d += 360.0f;
    // Values a hair below 360 are reported as 0 so that round trips of 0 read back 0.
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}
}  // namespace

Quat Quat::Euler(float pitch, float yaw, float roll) {
    // yaw * pitch * roll: roll applied first, yaw last.
    return AngleAxis(yaw, Vec3::Up()) * AngleAxis(pitch, Vec3::Right()) *
           AngleAxis(roll, Vec3::Forward());
}

Quat Quat::AngleAxis(float degrees, const Vec3& axis) {
    Vec3 n = axis.Normalized();
    // Normalized returns the zero vector for a very short axis, so this catches a missing axis
    // before it yields a non-unit quaternion.
    if (n.SqrMagnitude() == 0.0f) return Identity();
    // A quaternion stores half the angle: 90 degrees about up gives y = w = sin 45 = 0.7071.
    float half = degrees * Math::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return Identity();
    // In this frame up x forward is right; swapping the operands would mirror the basis.
    Vec3 r = Vec3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-10f) {
        // Looking straight along `up`: any right works; keep the turn minimal.
        return FromToRotation(Vec3::Forward(), f);
    }
    r = r.Normalized();
    // Already unit length, since f and r are unit and perpendicular.
    Vec3 u = Vec3::Cross(f, r);
    // Rotation matrix with columns r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    // Each branch computes first the component that is surely not small, then divides by it.
    // Facing (0, 0, -1) gives the diagonal -1, 1, -1 with trace -1, so the m11 branch runs with s
    // = 4 and the result is (0, 1, 0, 0), a half turn about y.
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quat Quat::FromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = from.Normalized(), b = to.Normalized();
    if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
    float d = Vec3::Dot(a, b);
    // For opposite vectors the cross product vanishes and names no axis, so any perpendicular one
    // is used. Right fails when `a` lies along x, hence the second try with up.
    if (d < -0.999999f) {
        Vec3 axis = Vec3::Cross(Vec3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vec3::Cross(Vec3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vec3 c = Vec3::Cross(a, b);
    // The cross product has length sin(angle) and 1 + d is 1 + cos(angle), which are in the ratio
    // of sine to cosine of the half angle. Normalising therefore gives the rotation without
    // trigonometry; at 90 degrees w is 1 / sqrt(2).
    return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quat Quat::Slerp(const Quat& a, const Quat& b, float t) {
    t = Math::Clamp01(t);
    Quat end = b;
    float cosTheta = Dot(a, b);
    // Negating one end keeps its rotation but picks the shorter way round. Inputs should be unit
    // length, as the dot is read as a cosine.
    if (cosTheta < 0.0f) {
        end = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // Close together, sin(theta) nears zero and the divisions below lose precision; a straight
    // blend is nearly the same there.
    if (cosTheta > 0.9995f) return Lerp(a, end, t);
    float theta = std::acos(std::min(cosTheta, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb,
                a.w * wa + end.w * wb}
        .Normalized();
}

Quat Quat::Lerp(const Quat& a, const Quat& b, float t) {
    t = Math::Clamp01(t);
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    return Quat{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t,
                a.z + (b.z * sign - a.z) * t, a.w + (b.w * sign - a.w) * t}
        .Normalized();
}

float Quat::Angle(const Quat& a, const Quat& b) {
    float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    // Dots this close to 1 count as equal, so differences under about 0.16 degrees read as exactly
    // 0.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Math::Rad2Deg;
}

Quat Quat::RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Avoids dividing by zero, and lands exactly on `to` once the gap is too small to measure.
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3; a limit beyond the gap stops at `to`.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat Quat::Inverse(const Quat& q) {
    float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (n == 0.0f) return Identity();
    // Dividing by the squared length makes this right for quaternions that are not unit length
    // too.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quat Quat::Normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n < 1e-12f) return Identity();
    return {x / n, y / n, z / n, w / n};
}

Vec3 Quat::EulerAngles() const {
    Quat q = Normalized();
    float sinPitch = 2.0f * (q.w * q.x - q.y * q.z);
    float pitch, yaw, roll;
    // Covers the last quarter degree or so before vertical, and also keeps a rounded value above 1
    // away from asin.
    if (std::fabs(sinPitch) > 0.99999f) {
        // Looking straight up or down: yaw and roll turn about the same axis; put it all in yaw.
        pitch = std::copysign(90.0f, sinPitch);
        // Right stays horizontal there, pointing along (cos yaw, 0, -sin yaw).
        Vec3 right = q * Vec3::Right();
        yaw = std::atan2(-right.z, right.x) * Math::Rad2Deg;
        roll = 0.0f;
    } else {
        pitch = std::asin(sinPitch) * Math::Rad2Deg;
        yaw = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) *
              Math::Rad2Deg;
        roll = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) *
               Math::Rad2Deg;
    }
    // The angles above are signed; a pitch of -30 leaves here as 330.
    return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll)};
}

void Quat::ToAngleAxis(float& degrees, Vec3& axis) const {
    Quat q = Normalized();
    // Makes w non-negative so the angle lies in [0, 180]; the axis flips with it.
    if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
    degrees = 2.0f * std::acos(std::min(q.w, 1.0f)) * Math::Rad2Deg;
    float s = std::sqrt(std::max(0.0f, 1.0f - q.w * q.w));
    // With almost no turn the axis is undefined, so right stands in for it.
    axis = s < 1e-6f ? Vec3::Right() : Vec3{q.x / s, q.y / s, q.z / s};
}

// The product applies `o` first and then this rotation, so the order of operands matters.
Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Holds only for a unit quaternion; another length would distort the vector.
Vec3 Quat::operator*(const Vec3& v) const {
    // v' = v + 2w (q x v) + 2 q x (q x v)
    Vec3 q{x, y, z};
    Vec3 t = Vec3::Cross(q, v) * 2.0f;
    return v + t * w + Vec3::Cross(q, t);
}

}  // namespace engine
