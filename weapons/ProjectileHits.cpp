#include "weapons/ProjectileHits.h"

#include "core/IDamageReciver.h"
#include "engine/core/Entity.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"

namespace game {

std::optional<int> ViewIdOf(const engine::Entity& entity) {
    // Colliders of a character or vehicle sit on its root or below it; the view is on the root.
    auto* view = entity.GetComponentInParent<engine::NetworkView>(true);
    if (!view) return std::nullopt;
    return view->ViewId();
}

bool BelongsToView(const engine::Collider& collider, int viewId) {
    std::optional<int> id = ViewIdOf(collider.GetEntity());
    return id && *id == viewId;
}

IDamageReciver* ReceiverOf(const engine::Collider& collider) {
    return collider.GetEntity().GetComponent<IDamageReciver>();
}

}  // namespace game
