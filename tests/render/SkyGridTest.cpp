// Which cells of the sky grid are drawn: every cell that shows more than the flat ground colour
// the camera's clear paints, and no other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SkyGrid.h"

using namespace engine;

namespace {

// A cell's index is row * kColumns + column. Its vertices start at that index times
// kVerticesPerCell, and the tests below rely on this numbering.
constexpr int kCells = SkyGrid::kColumns * SkyGrid::kRows;

// The height of the unit view direction through a grid corner.
float CornerHeight(const Mat4& inverseViewProj, Vec3 eye, int column, int row) {
    // Corners run from 0 to kColumns and kRows inclusive and map linearly to device coordinates:
    // column 0 gives -1, column kColumns gives 1. The 2.0f keeps the division in floats; whole
    // numbers would truncate the steps between corners.
    Vec3 onFar = inverseViewProj.MultiplyPoint(
        {-1 + 2.0f * column / SkyGrid::kColumns, -1 + 2.0f * row / SkyGrid::kRows, 1});
    // Normalizing makes y independent of the distance to the far plane: -1 is straight down, 0 the
    // horizon.
    return (onFar - eye).Normalized().y;
}

struct View {
    const char* name;
    float pitchDown;  // degrees
    float roll;
    // Both bounds are inclusive.
    int fewestCells, mostCells;
};

class SkyGridView : public ::testing::TestWithParam<View> {};

TEST_P(SkyGridView, DrawsExactlyTheCellsAboveTheFlatGround) {
    const View& view = GetParam();
    World world;
    world.MakeCurrent();
    Entity* e = world.CreateEntity("Camera");
    auto* camera = e->AddComponent<Camera>();
    e->GetTransform().SetPosition({3, 1.7f, -8});
    e->GetTransform().SetEulerAngles({view.pitchDown, 30, view.roll});
    Mat4 inverse = camera->ViewProjectionMatrix().Inverse();
    Vec3 eye = e->GetTransform().Position();

    SkyGrid::Runs runs = SkyGrid::VisibleRuns(inverse, eye);
    ASSERT_EQ(runs.firsts.size(), runs.counts.size());
    bool drawn[kCells] = {};
    int cells = 0;
    for (size_t i = 0; i < runs.firsts.size(); ++i) {
        ASSERT_EQ(runs.firsts[i] % SkyGrid::kVerticesPerCell, 0);
        ASSERT_EQ(runs.counts[i] % SkyGrid::kVerticesPerCell, 0);
        ASSERT_GT(runs.counts[i], 0);
        // The strict comparison demands a gap of at least one cell, since touching runs should
        // have been one. It also keeps the runs ascending and apart, so no cell is counted twice.
        if (i > 0) {
            EXPECT_GT(runs.firsts[i], runs.firsts[i - 1] + runs.counts[i - 1]) << "runs merge";
        }
        for (int v = runs.firsts[i]; v < runs.firsts[i] + runs.counts[i]; v += SkyGrid::kVerticesPerCell) {
            drawn[v / SkyGrid::kVerticesPerCell] = true;
            ++cells;
        }
    }
    for (int row = 0; row < SkyGrid::kRows; ++row)
        for (int column = 0; column < SkyGrid::kColumns; ++column) {
            // A unit vector's y is never below -1, so the first corner always replaces this.
            float highest = -2;
            for (int dr = 0; dr <= 1; ++dr)
                for (int dc = 0; dc <= 1; ++dc)
                    highest = std::max(highest, CornerHeight(inverse, eye, column + dc, row + dr));
            // One corner above the fade limit is enough for a cell to be drawn; a cell that only
            // just reaches the limit is left out.
            EXPECT_EQ(drawn[row * SkyGrid::kColumns + column], highest > -SkyGrid::kGroundFade)
                << view.name << ": cell " << column << "," << row << " reaches " << highest;
        }
    // The loop above uses the same inverse matrix as the grid, so a wrong matrix could satisfy
    // both. These limits per view are a separate check.
    EXPECT_GE(cells, view.fewestCells) << view.name;
    EXPECT_LE(cells, view.mostCells) << view.name;
}

// Test names may not hold spaces or punctuation, so the tests are called view0 to view4 and the
// readable name appears in failure messages.
INSTANTIATE_TEST_SUITE_P(
    Views, SkyGridView,
    ::testing::Values(View{"straight down at the ground", 90, 0, 0, 0},
                      View{"level: the lower rows are ground colour", 0, 0, kCells / 3, kCells - 1},
                      View{"tilted down across a map", 20, 0, 1, kCells / 2 + SkyGrid::kColumns},
                      View{"rolled to one side", 10, 35, 1, kCells - 1},
                      View{"looking up: all sky", -60, 0, kCells, kCells}),
    [](const auto& info) { return std::string("view") + std::to_string(info.index); });

TEST(SkyGrid, CellVerticesCoverTheScreenOnce) {
    std::vector<float> v = SkyGrid::CellVertices();
    ASSERT_EQ(v.size(), static_cast<size_t>(kCells * SkyGrid::kVerticesPerCell * 2));
    double area = 0;
    // Six floats are the x and y of one triangle's three corners. Half the absolute cross product
    // is its area, whichever way it winds.
    for (size_t i = 0; i < v.size(); i += 6)
        area += std::abs((v[i + 2] - v[i]) * (v[i + 5] - v[i + 1]) -
                         (v[i + 4] - v[i]) * (v[i + 3] - v[i + 1])) / 2;
    EXPECT_NEAR(area, 4.0, 1e-4) << "the triangles tile the 2 x 2 device square";
    for (float c : v) EXPECT_TRUE(c >= -1 && c <= 1);
}

}  // namespace
