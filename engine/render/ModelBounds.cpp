/*
 * Grows one world-space box round the transformed corners of each mesh's own bounds.
 */
#include "engine/render/ModelBounds.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

bool ModelBounds(Entity& root, Vec3& lo, Vec3& hi) {
    bool any = false;
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
        Mesh* mesh = r->mesh.Get();
        if (!mesh) continue;
        Vec3 a = mesh->BoundsMin(), b = mesh->BoundsMax();
        // The bits of k pick a corner: k = 5 takes b.x, a.y, b.z. All eight are needed, as
        // rotation can push any of them outermost.
        for (int k = 0; k < 8; ++k) {
            Vec3 p = r->GetTransform().TransformPoint(
                {k & 1 ? b.x : a.x, k & 2 ? b.y : a.y, k & 4 ? b.z : a.z});
            // The first corner seeds both bounds; with no mesh, lo and hi stay untouched.
            if (!any) lo = hi = p;
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            any = true;
        }
    }
    return any;
}

}  // namespace engine
