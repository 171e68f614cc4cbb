#pragma once
// Component-wise comparison of vectors with a tolerance, for the engine's tests.
#include <gtest/gtest.h>

#include "engine/math/Vec.h"

inline void ExpectNear(const engine::Vec3& a, const engine::Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
