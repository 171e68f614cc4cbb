#pragma once
// Rotations. Euler angles are degrees applied z, then x, then y (roll, pitch, yaw), so +x pitch
// looks down and +y yaw turns forward (+z) towards right (+x).
#include "engine/math/Vec.h"

namespace engine {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    static Quat Euler(float pitch, float yaw, float roll);
    static Quat Euler(const Vec3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    static Quat AngleAxis(float degrees, const Vec3& axis);
    // Rotation whose forward is `forward` and whose up leans towards `up`.
    static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::Up());
    static Quat FromToRotation(const Vec3& from, const Vec3& to);
    static Quat Slerp(const Quat& a, const Quat& b, float t);
    static Quat Lerp(const Quat& a, const Quat& b, float t);
    static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
    static float Angle(const Quat& a, const Quat& b);
    static float Dot(const Quat& a, const Quat& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static Quat Inverse(const Quat& q);

    // Euler angles in [0, 360), pitch in [0, 90] or [270, 360).
    Vec3 EulerAngles() const;
    Quat Normalized() const;
    void ToAngleAxis(float& degrees, Vec3& axis) const;

    Quat operator*(const Quat& o) const;
    Vec3 operator*(const Vec3& v) const;
    constexpr bool operator==(const Quat&) const = default;
};

}  // namespace engine
