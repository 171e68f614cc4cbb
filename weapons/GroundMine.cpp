/*
 * Explodes when a collider whose own entity carries a damage receiver enters the trigger.
 */
#include "weapons/GroundMine.h"

#include "core/DamageReciver2.h"
#include "engine/core/Entity.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "weapons/MegaBombItem.h"

namespace game {

TR_REGISTER_COMPONENT(GroundMine)

void GroundMine::Start() {
    auto* view = GetEntity().GetComponentInParent<engine::NetworkView>(true);
    // On the owner's client alone the local player's view is recorded as the thrower's.
    if (view && view->IsMine()) parentNetworkView = LocalPlayerView();
}

void GroundMine::OnTriggerEnter(engine::Collider& other) {
    if (other.GetEntity().GetComponent<DamageReciver2>()) Explode();
}

}  // namespace game
