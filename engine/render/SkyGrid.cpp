#include "engine/render/SkyGrid.h"

#include <array>

namespace engine {

namespace {

// A grid corner in device coordinates.
Vec2 SkyCorner(int column, int row) {
    return {-1 + 2.0f * static_cast<float>(column) / SkyGrid::kColumns,
            -1 + 2.0f * static_cast<float>(row) / SkyGrid::kRows};
}

}  // namespace

std::vector<float> SkyGrid::CellVertices() {
    std::vector<float> grid;
    grid.reserve(kColumns * kRows * kVerticesPerCell * 2);
    auto corner = [&](int column, int row) {
        Vec2 c = SkyCorner(column, row);
        grid.push_back(c.x);
        grid.push_back(c.y);
    };
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            corner(column, row), corner(column + 1, row), corner(column + 1, row + 1);
            corner(column, row), corner(column + 1, row + 1), corner(column, row + 1);
        }
    return grid;
}

SkyGrid::Runs SkyGrid::VisibleRuns(const Mat4& inverseViewProj, const Vec3& eye) {
    // Whether the view direction through each grid corner lies above the flat ground band.
    std::array<bool, (kColumns + 1) * (kRows + 1)> aboveBand{};
    for (int row = 0; row <= kRows; ++row)
        for (int column = 0; column <= kColumns; ++column) {
            Vec2 c = SkyCorner(column, row);
            Vec3 onFar = inverseViewProj.MultiplyPoint({c.x, c.y, 1});
            Vec3 direction = (onFar - eye).Normalized();
            aboveBand[row * (kColumns + 1) + column] = direction.y > -kGroundFade;
        }
    Runs runs;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            auto above = [&](int c, int r) { return aboveBand[r * (kColumns + 1) + c]; };
            // A cell with every corner in the band is flat ground colour all over: the colour
            // blends linearly between its corners.
            if (!above(column, row) && !above(column + 1, row) && !above(column, row + 1) &&
                !above(column + 1, row + 1))
                continue;
            int first = (row * kColumns + column) * kVerticesPerCell;
            if (!runs.firsts.empty() && runs.firsts.back() + runs.counts.back() == first)
                runs.counts.back() += kVerticesPerCell;
            else
                runs.firsts.push_back(first), runs.counts.push_back(kVerticesPerCell);
        }
    return runs;
}

}  // namespace engine
