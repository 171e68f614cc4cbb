/*
 * Builds and combines 4x4 transforms for column vectors, stored as m[column][row], so translation
 * sits in m[3][0..2]. The factory functions write just the entries they need into a
 * default-constructed matrix and depend on it being the identity. In a product the right-hand
 * matrix acts first, and the point and vector helpers all go through the Vec4 product, differing
 * in the w they feed in and what they do with the w that comes out.
 */
#include "engine/math/Mat4.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {

Mat4 Mat4::Translate(const Vec3& t) {
    Mat4 r;
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

// Expects a unit quaternion; nothing here normalises it, and another length would distort the
// result. Each column is where an axis lands: 90 degrees about y has y = w = 0.7071, so yy = wy =
// 0.5 and column 2 becomes (1, 0, 0), turning +z to +x.
Mat4 Mat4::Rotate(const Quat& q) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.m[0][0] = 1 - 2 * (yy + zz);
    r.m[0][1] = 2 * (xy + wz);
    r.m[0][2] = 2 * (xz - wy);
    r.m[1][0] = 2 * (xy - wz);
    r.m[1][1] = 1 - 2 * (xx + zz);
    r.m[1][2] = 2 * (yz + wx);
    r.m[2][0] = 2 * (xz + wy);
    r.m[2][1] = 2 * (yz - wx);
    r.m[2][2] = 1 - 2 * (xx + yy);
    return r;
}

Mat4 Mat4::Scale(const Vec3& s) {
    Mat4 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

// Equals Translate(t) * Rotate(q) * Scale(s) without the two full products: scaling acts first, so
// each factor multiplies a whole rotation column.
Mat4 Mat4::TRS(const Vec3& t, const Quat& q, const Vec3& s) {
    Mat4 r = Rotate(q);
    for (int row = 0; row < 3; ++row) {
        r.m[0][row] *= s.x;
        r.m[1][row] *= s.y;
        r.m[2][row] *= s.z;
    }
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float n, float f) {
    Mat4 r;
    // Cotangent of half the vertical angle: 90 degrees gives 1, and an aspect of 2 then halves the
    // x scale.
    float t = 1.0f / std::tan(fovYDegrees * Math::Deg2Rad * 0.5f);
    r.m[0][0] = t / aspect;
    r.m[1][1] = t;
    // Depth maps to -1 at n and 1 at f after the divide by w. With n = 1 and f = 3 the terms are 2
    // and -3, so z = 1 gives -1 / 1 and z = 3 gives 3 / 3. Equal planes would divide by zero.
    r.m[2][2] = (f + n) / (f - n);
    // Copies view z into w, so the camera looks along +z.
    r.m[2][3] = 1.0f;
    r.m[3][2] = -2.0f * f * n / (f - n);
    // Clears the identity's 1, which would otherwise make w equal z + 1.
    r.m[3][3] = 0.0f;
    return r;
}

// Maps the box linearly to -1..1 on each axis and leaves w at 1. For l = 0 and rgt = 800, x = 800
// gives 800 / 400 - 1 = 1. Opposite bounds must differ.
Mat4 Mat4::Orthographic(float l, float rgt, float b, float t, float n, float f) {
    Mat4 r;
    r.m[0][0] = 2.0f / (rgt - l);
    r.m[1][1] = 2.0f / (t - b);
    r.m[2][2] = 2.0f / (f - n);
    r.m[3][0] = -(rgt + l) / (rgt - l);
    r.m[3][1] = -(t + b) / (t - b);
    r.m[3][2] = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            // Column c of the result is this matrix applied to column c of `o`.
            for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
            r.m[c][row] = s;
        }
    return r;
}

Vec4 Mat4::operator*(const Vec4& v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
            m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
}

Vec3 Mat4::MultiplyPoint(const Vec3& p) const {
    Vec4 r = *this * Vec4(p, 1.0f);
    // A w of zero has no finite point, so the undivided coordinates are returned.
    return r.w != 0.0f ? r.xyz() / r.w : r.xyz();
}

// Skips the divide by w, so it matches MultiplyPoint only while the bottom row is 0, 0, 0, 1, as
// in a TRS matrix.
Vec3 Mat4::MultiplyPoint3x4(const Vec3& p) const {
    return (*this * Vec4(p, 1.0f)).xyz();
}
Vec3 Mat4::MultiplyVector(const Vec3& v) const {
    // With w = 0 translation drops out, while rotation and scale still apply.
    return (*this * Vec4(v, 0.0f)).xyz();
}

Mat4 Mat4::Transposed() const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r.m[c][row] = m[row][c];
    return r;
}

// Divides the adjugate by the determinant, which handles projections as well as affine matrices.
Mat4 Mat4::Inverse() const {
    // Flat view of the columns: a[4] is m[1][0]. The cofactors below are stored already
    // transposed.
    const float* a = &m[0][0];
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A near-singular matrix yields the default matrix with no sign of failure. The limit is
    // absolute: a uniform scale of 1e-7 has determinant 1e-21 and falls under it.
    if (std::fabs(det) < 1e-20f) return r;
    float* out = &r.m[0][0];
    for (int i = 0; i < 16; ++i) out[i] = inv[i] / det;
    return r;
}

}  // namespace engine
