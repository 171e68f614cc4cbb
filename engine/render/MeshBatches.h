#pragma once
// Groups a camera's mesh draws into instanced draws: every draw of one mesh with materials that
// differ at most in colour, emission and shine becomes one draw call with one instance each. A
// software rasteriser pays tens of microseconds for every draw call whatever its size, and the
// maps and characters repeat a few shapes many times.
#include <cstddef>
#include <vector>

namespace engine {

class Material;
class Mesh;

struct BatchInput {
    const Mesh* mesh;
    const Material* material;
    bool mirrored;  // a negative determinant: the triangles turn inside out
};

struct MeshBatch {
    std::vector<std::size_t> members;  // indices into the draws, in their order
};

// True when the two can share one draw call: the same mesh, texture, tiling, blending,
// lighting, sidedness and handedness.
bool SameBatch(const BatchInput& a, const BatchInput& b);

// `draws` in drawing order. With `keepOrder` (see-through meshes, which blend in order) only
// neighbours merge, so the result draws exactly in the given order; without it, every draw
// joins the first batch it matches, and the batches go in the order of their first member.
std::vector<MeshBatch> GroupIntoBatches(const std::vector<BatchInput>& draws, bool keepOrder);

}  // namespace engine
