/*
 * Builds a square ground mesh centred on the origin by sampling one height function at each grid
 * corner, so mesh and function agree at the vertices while flat triangles only approximate it
 * between them.
 */
#include "Terrain.h"

#include <cmath>

namespace physics_bench {

float TerrainHeight(float x, float z) {
    return 1.5f * std::sin(x * 0.05f) * std::cos(z * 0.04f);
}

std::shared_ptr<engine::CollisionMesh> MakeTerrain(float size, int quads) {
    auto mesh = std::make_shared<engine::CollisionMesh>();
    float step = size / quads, origin = -size * 0.5f;
    for (int i = 0; i <= quads; ++i)
        for (int j = 0; j <= quads; ++j) {
            float x = origin + i * step, z = origin + j * step;
            mesh->vertices.push_back({x, TerrainHeight(x, z), z});
        }
    // Matches the push order above, j fastest: with 100 quads a row holds 101 vertices, so (1, 0)
    // is index 101.
    auto at = [quads](int i, int j) { return i * (quads + 1) + j; };
    for (int i = 0; i < quads; ++i)
        for (int j = 0; j < quads; ++j) {
            // Wound so that the faces look up.
            int a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            mesh->triangles.insert(mesh->triangles.end(), {a, b, c, a, c, d});
        }
    return mesh;
}

}  // namespace physics_bench
