/*
 * Finds the network view from the given part upwards and destroys the view's whole object, so a
 * component on a child can remove its root.
 */
#include "core/OwnedNetworkObject.h"

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"

namespace game {

void DestroyOwnedNetworkObject(engine::Component& part) {
    auto* view = part.GetEntity().GetComponentInParent<engine::NetworkView>(true);
    // The destroy-requested test makes repeated calls harmless while removal is pending.
    if (!view || !view->IsMine() || view->GetEntity().IsDestroyRequested()) return;
    if (engine::NetworkService* net = engine::NetworkService::Of(part.GetWorld()))
        net->Destroy(view);
    else
        part.GetWorld().Destroy(&view->GetEntity());
}

}  // namespace game
