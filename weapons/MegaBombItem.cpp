/*
 * Times a placed bomb on every client and splits its blast by ownership. All of them show the
 * effect and run DestroyInRadius; only the owner goes on to deal damage and remove the bomb.
 * LocalPlayerView also serves other placed weapons that need a thrower.
 */
#include "weapons/MegaBombItem.h"

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "match/GameController.h"
#include "match/IMatchCharacter.h"
#include "weapons/WeaponsPoolManager.h"

namespace game {

TR_REGISTER_COMPONENT(MegaBombItem)

engine::NetworkView* LocalPlayerView() {
    GameController* match = GameController::instance;
    if (!match) return nullptr;
    IMatchCharacter* ours = match->OurPlayer.Get();
    return ours ? ours->View() : nullptr;
}

namespace {
bool OwnsNetworkObject(const engine::Component& c) {
    auto* view = c.GetEntity().GetComponentInParent<engine::NetworkView>(true);
    return view && view->IsMine();
}
}  // namespace

void MegaBombItem::Start() {
    // This replaces the barrel's Start without calling it, so the bomb keeps the rotation it was
    // placed with.
    if (OwnsNetworkObject(*this)) parentNetworkView = LocalPlayerView();
    Invoke("Explode", lifeTime);
}

void MegaBombItem::Explode() {
    if (WeaponsPoolManager* pool = WeaponsPoolManager::instance)
        pool->ShowBulletHitFX(GetTransform().Position(), engine::Vec3::Up(),
                              BulletType::BigBarrelBomb);
    // This runs before the ownership check because each client removes the networked objects it
    // owns itself.
    DestroyInRadius();
    auto* view = GetEntity().GetComponentInParent<engine::NetworkView>(true);
    if (!view || !view->IsMine()) return;
    // Damage is dealt before the bomb's own object is given up for destruction.
    DamageInRadius();
    if (engine::NetworkService* net = engine::NetworkService::Of(GetWorld()))
        net->Destroy(view);
    else
        GetWorld().Destroy(&view->GetEntity());
}

}  // namespace game
