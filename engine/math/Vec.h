/*
 * Provides plain two-, three- and four-component float values that own nothing and are freely
 * copied. Component arithmetic is inline and mostly constexpr, while operations that need
 * thresholds, clamps or angles are defined in Vec.cpp. Operators return new values; the compound
 * assignments are built on them and change the left side. Quaternions, rays and matrices are built
 * on these types and share their axis convention.
 */
#pragma once
// Small vectors in the game's left-handed frame: x right, y up, z forward.
#include <cmath>

namespace engine {

// Passed by value throughout, being just two floats.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Division by zero is not checked, so code that divides by a length tests it first.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }
    // Compares components exactly; results that were computed by different routes may differ in
    // the last bits.
    constexpr bool operator==(const Vec2&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing: a length below 5 is a squared length below 25.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    Vec2 Normalized() const;
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
    // Clamps t, so the result stays between a and b.
    static Vec2 Lerp(Vec2 a, Vec2 b, float t);
    static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta);
    static Vec2 ClampMagnitude(Vec2 v, float maxLength);
    static float Angle(Vec2 from, Vec2 to);
    // Takes its sign from the plane's own turning direction, so unlike the Vec3 version it needs
    // no axis.
    static float SignedAngle(Vec2 from, Vec2 to);

    static constexpr Vec2 Zero() { return {0, 0}; }
    static constexpr Vec2 One() { return {1, 1}; }
    static constexpr Vec2 Up() { return {0, 1}; }
    static constexpr Vec2 Right() { return {1, 0}; }
};
// A member operator cannot have the scalar on the left, so this free one allows 2 * v.
constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Explicit, so a Vec2 does not slip into a 3D call unnoticed; z is 0 unless given.
    constexpr explicit Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
    Vec3& operator-=(const Vec3& o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    Vec3& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vec3&) const = default;
    // Chosen by comparison because the components are separate members, not an array. There is no
    // range check: an index other than 0 or 1 means z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr Vec2 xy() const { return {x, y}; }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const;

    // Positive when the vectors are less than 90 degrees apart, zero when perpendicular; for unit
    // vectors it is the cosine of the angle.
    static constexpr float Dot(const Vec3& a, const Vec3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // Order matters: Cross(Up(), Forward()) is Right(), and swapped it is Left(). Parallel vectors
    // give zero, which the rotation code uses to detect that no axis exists.
    static constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Multiplies component by component, which is neither the dot nor the cross product.
    static constexpr Vec3 Scale(const Vec3& a, const Vec3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static float Distance(const Vec3& a, const Vec3& b) { return (a - b).Magnitude(); }
    static Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
    // A t outside 0..1 carries on past the ends: 1.5 goes half the distance beyond b.
    static Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t);
    // Blends direction and length separately, so a turning vector keeps its speed.
    static Vec3 Slerp(const Vec3& a, const Vec3& b, float t);
    // Moves by a distance, not a fraction, so repeated calls reach the target, whereas repeated
    // Lerp calls with a small t only close in on it.
    static Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
    static Vec3 Project(const Vec3& v, const Vec3& onNormal);
    // Removes the part of `v` along the normal; the normal may have any length but zero.
    static Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
    // Unlike the projections, this does not correct for the normal's length, so pass a unit
    // vector.
    static Vec3 Reflect(const Vec3& direction, const Vec3& normal);
    static Vec3 ClampMagnitude(const Vec3& v, float maxLength);
    static float Angle(const Vec3& from, const Vec3& to);
    // Angle from `from` to `to`, positive when turning clockwise about `axis` seen from its tip.
    static float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
    static Vec3 Min(const Vec3& a, const Vec3& b);
    static Vec3 Max(const Vec3& a, const Vec3& b);
    // `velocity` is both read and written; keep one per moving value and start it at zero for
    // something at rest.
    static Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity,
                           float smoothTime, float deltaTime);

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    // Forward is +z, with right as +x and up as +y; Quat builds its Euler turns about these three.
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Back() { return {0, 0, -1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Left() { return {-1, 0, 0}; }
};
constexpr Vec3 operator*(float s, const Vec3& v) {
    return v * s;
}

// Unlike a quaternion, whose default w is 1, the default here is zero in all four components.
struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // For a matrix product, pass w = 1 for a point, which translation should move, and 0 for a
    // direction, which it should not.
    constexpr Vec4(const Vec3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr Vec4 operator+(const Vec4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vec4 operator-(const Vec4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr bool operator==(const Vec4&) const = default;
    // Simply drops w; a projected point must be divided by w separately.
    constexpr Vec3 xyz() const { return {x, y, z}; }
    static constexpr float Dot(const Vec4& a, const Vec4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Clamps t as the shorter vectors do, and blends w like the other components.
    static Vec4 Lerp(const Vec4& a, const Vec4& b, float t);
};

}  // namespace engine
