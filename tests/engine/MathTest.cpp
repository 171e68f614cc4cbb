/*
 * Pins down the axis, sign and range conventions of vectors, quaternions, matrices and scalar
 * helpers by comparing results with hand-worked values. Angles are in degrees, with forward along
 * +z, right along +x and up along +y. A table of known rotations fixes the basic axes; the tests
 * after it build on them with round trips, such as Euler angles to quaternion and back, or a
 * matrix followed by its inverse. The tests share only constant data, so their order does not
 * matter.
 */
#include <gtest/gtest.h>

#include "ExpectVec.h"
#include "engine/math/Mat4.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"

using namespace engine;

namespace {

// Euler angles in degrees and where the three unit axes must land. Forward alone would not show
// roll: with roll 90 it stays at +z while right moves to +y.
struct KnownRotation {
    Vec3 euler;
    Vec3 forward, right, up;
};

// The game's rules lean on these: +x pitch looks down, +y yaw turns forward towards right,
// +z roll tilts up towards left.
const KnownRotation kRotations[] = {
    {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 180, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    {{0, 270, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{270, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
    {{30, 90, 0}, {0.866025f, -0.5f, 0}, {0, 0, -1}, {0.5f, 0.866025f, 0}},
};
}  // namespace

TEST(MathConventions, KnownRotationsGiveTheirAxes) {
    for (const auto& r : kRotations) {
        SCOPED_TRACE(testing::Message()
                     << "euler " << r.euler.x << "," << r.euler.y << "," << r.euler.z);
        // The row {30, 90, 0} fixes the order of the turns. Pitch first takes forward to (0, -0.5,
        // 0.866), then yaw swings the z part onto x, giving (0.866, -0.5, 0). With yaw first,
        // forward would lie on the pitch axis and stay at (1, 0, 0).
        Quat q = Quat::Euler(r.euler);
        ExpectNear(q * Vec3::Forward(), r.forward);
        ExpectNear(q * Vec3::Right(), r.right);
        ExpectNear(q * Vec3::Up(), r.up);
    }
}

TEST(MathConventions, EulerRoundTripsIntoCanonicalRange) {
    struct Case {
        Vec3 in, out;
    };
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{45, 400, 0}, {45, 40, 0}},
        {{300, 10, 5}, {300, 10, 5}},
        // Pitch beyond 90 reads back below 90 with yaw and roll turned half way round.
        {{120, 0, 0}, {60, 180, 180}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        Vec3 e = Quat::Euler(c.in).EulerAngles();
        ExpectNear(e, c.out, 2e-3f);
        EXPECT_GE(e.x, 0.0f);
        EXPECT_LT(e.x, 360.0f);
        // Pitch may read back only as looking down, 0 to 90, or looking up, 270 to 360, so -10
        // comes back as 350. The slack covers rounding at the two limits.
        EXPECT_TRUE(e.x <= 90.0f + 1e-3f || e.x >= 270.0f - 1e-3f);
    }
}

TEST(MathConventions, StraightDownKeepsTheHeading) {
    Vec3 e = Quat::Euler(90, 30, 0).EulerAngles();
    EXPECT_NEAR(e.x, 90.0f, 1e-2f);
    // At pitch 90 yaw and roll turn about the same line, so only their difference is fixed: yaw 50
    // with roll 20 is the same rotation as yaw 30 with roll 0. DeltaAngle also accepts a
    // difference that is a full turn away.
    EXPECT_NEAR(Math::DeltaAngle(e.y - e.z, 30.0f), 0.0f, 1e-2f);
}

TEST(MathConventions, LookRotationFacesTheDirection) {
    Vec3 dir = Vec3(1, -1, 1).Normalized();
    Quat q = Quat::LookRotation(dir);
    ExpectNear(q * Vec3::Forward(), dir);
    EXPECT_NEAR(Vec3::Dot(q * Vec3::Right(), Vec3::Up()), 0.0f, 1e-5f);  // no roll
    ExpectNear(Quat::LookRotation(Vec3::Right()).EulerAngles(), {0, 90, 0}, 1e-3f);
    // Straight up has no unique right vector; forward must still be right.
    ExpectNear(Quat::LookRotation(Vec3::Up()) * Vec3::Forward(), Vec3::Up());
}

TEST(MathConventions, DeltaAngleAcrossZero) {
    struct Case {
        float a, b, delta;
    };
    // The result is the shortest signed turn from a to b, so 350 to 10 is +20 and the reverse is
    // -20. An exact half turn from 0 to 180 comes out positive.
    const Case cases[] = {{350, 10, 20},  {10, 350, -20}, {0, 180, 180},
                          {-720, 30, 30}, {90, 90, 0},    {179, -179, 2}};
    for (const auto& c : cases)
        EXPECT_NEAR(Math::DeltaAngle(c.a, c.b), c.delta, 1e-4f) << c.a << " -> " << c.b;
    // The result is not wrapped: half of the +20 turn added to 350 gives 360, not 0.
    EXPECT_NEAR(Math::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Math::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
}

TEST(MathConventions, ScalarHelpers) {
    EXPECT_FLOAT_EQ(Math::InverseLerp(10, 20, 15), 0.5f);
    // An empty range gives 0 instead of dividing by zero.
    EXPECT_FLOAT_EQ(Math::InverseLerp(5, 5, 7), 0.0f);
    EXPECT_FLOAT_EQ(Math::Repeat(-1, 360), 359.0f);
    EXPECT_FLOAT_EQ(Math::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_FLOAT_EQ(Math::MoveTowards(9, 10, 3), 10.0f);
    // The blend factor is clamped to 1, so 2 stops at the end value instead of running on to 20.
    EXPECT_FLOAT_EQ(Math::Lerp(0, 10, 2), 10.0f);
}

TEST(MathConventions, SmoothDampReachesTargetWithoutOvershoot) {
    float x = 0, v = 0;
    float previous = 0;
    for (int i = 0; i < 600; ++i) {
        // v holds the speed between calls, so it must live outside the loop. The 600 steps cover
        // 10 seconds, far longer than the 0.3 second smoothing time.
        x = Math::SmoothDamp(x, 10, v, 0.3f, 1.0f / 60.0f);
        EXPECT_GE(x, previous - 1e-5f);
        EXPECT_LE(x, 10.0f);
        previous = x;
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
}

TEST(MathConventions, VectorHelpers) {
    ExpectNear(Vec3::Project({3, 4, 0}, {1, 0, 0}), {3, 0, 0});
    ExpectNear(Vec3::ProjectOnPlane({3, 4, 0}, {0, 1, 0}), {3, 0, 0});
    ExpectNear(Vec3::Cross(Vec3::Up(), Vec3::Forward()), Vec3::Right());
    EXPECT_NEAR(Vec3::Angle({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);
    // Length is blended as well as direction: halfway between lengths 1 and 2 is 1.5, at 45
    // degrees from either end.
    Vec3 half = Vec3::Slerp({1, 0, 0}, {0, 0, 2}, 0.5f);
    EXPECT_NEAR(half.Magnitude(), 1.5f, 1e-4f);
    EXPECT_NEAR(Vec3::Angle(half, {1, 0, 0}), 45.0f, 1e-3f);
    Quat q = Quat::FromToRotation({0, 0, 1}, {0, 1, 0});
    ExpectNear(q * Vec3::Forward(), Vec3::Up());
}

TEST(MathConventions, QuaternionBlendsAndInverse) {
    Quat a = Quat::Euler(0, 0, 0), b = Quat::Euler(0, 90, 0);
    EXPECT_NEAR(Quat::Slerp(a, b, 0.5f).EulerAngles().y, 45.0f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(Quat::RotateTowards(a, b, 30).EulerAngles().y, 30.0f, 1e-3f);
    ExpectNear(Quat::Inverse(b) * (b * Vec3(1, 2, 3)), {1, 2, 3});
    float angle;
    Vec3 axis;
    Quat::AngleAxis(70, {0, 1, 0}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    ExpectNear(axis, {0, 1, 0});
}

TEST(MathConventions, MatrixInverseAndPoints) {
    Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {2, 2, 2});
    Vec3 p{4, -5, 6};
    // The tolerance is wider here because the point passes through translation, rotation and scale
    // twice, and rounding adds up.
    ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-3f);
    ExpectNear(Mat4::Translate({1, 0, 0}).MultiplyPoint3x4({0, 0, 0}), {1, 0, 0});
}
