/*
 * Sorts mesh draws into groups that can each go out as one instanced call. Each draw is compared
 * by SameBatch with the first member of a batch already begun, and starts a batch of its own when
 * nothing fits. Batches hold indices into the input, so the caller must keep that list unchanged
 * while using them.
 */
#include "engine/render/MeshBatches.h"

#include "engine/render/Material.h"

namespace engine {

bool SameBatch(const BatchInput& a, const BatchInput& b) {
    if (a.mesh != b.mesh || a.mirrored != b.mirrored) return false;
    const Material& x = *a.material;
    const Material& y = *b.material;
    if (&x == &y) return true;
    // Whatever DrawMeshes sets once per batch from a material must be compared here, or every
    // member takes the first one's value.
    return x.texture.Get() == y.texture.Get() && x.tiling.x == y.tiling.x &&
           x.tiling.y == y.tiling.y && x.offset.x == y.offset.x && x.offset.y == y.offset.y &&
           x.blend == y.blend && x.unlit == y.unlit && x.doubleSided == y.doubleSided;
}

std::vector<MeshBatch> GroupIntoBatches(const std::vector<BatchInput>& draws, bool keepOrder) {
    std::vector<MeshBatch> batches;
    // The first member of each batch, to compare newcomers with.
    std::vector<std::size_t> heads;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        std::size_t found = batches.size();
        if (keepOrder) {
            // Draws A A B A give {0,1}, {2}, {3} here, but {0,1,3}, {2} without keepOrder.
            if (!batches.empty() && SameBatch(draws[heads.back()], draws[i]))
                found = batches.size() - 1;
        } else {
            for (std::size_t b = 0; b < batches.size(); ++b)
                if (SameBatch(draws[heads[b]], draws[i])) {
                    found = b;
                    break;
                }
        }
        if (found == batches.size()) {
            batches.emplace_back();
            heads.push_back(i);
        }
        batches[found].members.push_back(i);
    }
    return batches;
}

}  // namespace engine
