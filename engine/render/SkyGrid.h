#pragma once
// The sky is a grid of cells over the screen whose corners take the colour of the view direction
// through them. Well below the horizon the sky is one flat ground colour, which the camera's
// clear already paints: only the cells that reach above that band are drawn, so a view across a
// map's ground shades the sky over a fraction of the screen.
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"

namespace engine {

struct SkyGrid {
    static constexpr int kColumns = 8;
    static constexpr int kRows = 24;
    static constexpr int kVerticesPerCell = 6;
    // How far below the horizon (the height of a unit view direction) the sky turns into the
    // flat ground colour.
    static constexpr float kGroundFade = 0.25f;

    // Two triangles per cell, row by row from the bottom, in device coordinates (x, y).
    static std::vector<float> CellVertices();

    // The cells to draw for a camera at `eye`: runs of consecutive cells as first vertex and
    // vertex count, for one multi-draw call.
    struct Runs {
        std::vector<int> firsts;
        std::vector<int> counts;
        bool Empty() const { return firsts.empty(); }
    };
    static Runs VisibleRuns(const Mat4& inverseViewProj, const Vec3& eye);
};

}  // namespace engine
