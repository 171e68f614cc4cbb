/*
 * Declares a matrix value that builds transforms and projections, combines them and applies them
 * to vectors.
 */
#pragma once
// Column-major 4x4 matrix (m[column][row]) for transforms and projections.
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

struct Mat4 {
    // The default is the identity, which is why Identity() can return an empty initialiser. Each
    // inner brace is one column, not one row.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Mat4 Identity() { return {}; }
    static Mat4 Translate(const Vec3& t);
    static Mat4 Rotate(const Quat& q);
    static Mat4 Scale(const Vec3& s);
    static Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s);
    // Left-handed perspective looking down +z, depth mapped to [-1, 1].
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearClip, float farClip);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float nearClip,
                             float farClip);

    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(const Vec4& v) const;
    Vec3 MultiplyPoint(const Vec3& p) const;  // with the perspective divide
    Vec3 MultiplyPoint3x4(const Vec3& p) const;
    Vec3 MultiplyVector(const Vec3& v) const;
    Mat4 Inverse() const;
    Mat4 Transposed() const;
    // Drops the column's fourth entry. The index is not checked and must be 0 to 3.
    Vec3 GetColumn3(int c) const { return {m[c][0], m[c][1], m[c][2]}; }
    // Sixteen floats in a row, column after column; the pointer is good only as long as this
    // matrix lives.
    const float* Data() const { return &m[0][0]; }
};

}  // namespace engine
