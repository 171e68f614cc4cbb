/*
 * Counts damage down to zero, then sets off the explosion and, after a delay, the removal.
 */
#include "weapons/ExplodableObject.h"

#include "core/OwnedNetworkObject.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/pool/ObjectPool.h"
#include "weapons/WeaponsPoolManager.h"

namespace game {

TR_REGISTER_COMPONENT(ExplodableObject)

void ExplodableObject::Reflect(engine::TypeBuilder<ExplodableObject>& t) {
    t.Field("_hp", &ExplodableObject::_hp)
        .Method("Explode", &ExplodableObject::Explode)
        .Method("Destroy", &ExplodableObject::Destroy);
}

void ExplodableObject::ApplyDamage(float val, int) {
    // Hits after zero are ignored, so one client does not announce twice: 40 points less 30 leaves
    // 10, another 30 gives -20 and explodes, and a third hit returns here.
    if (_hp <= 0) return;
    _hp -= val;
    if (_hp > 0) return;
    if (auto* view = GetEntity().GetComponentInParent<engine::NetworkView>(true))
        view->Call("Explode", netservice::CallTarget::All());
    else
        Explode();
}

void ExplodableObject::ApplyHeal(float val) {
    _hp += val;
}

void ExplodableObject::Explode() {
    WeaponsPoolManager* pool = WeaponsPoolManager::instance;
    engine::ObjectPool* pools = engine::ObjectPool::Of(GetWorld());
    // A missing pool or effect skips only the visual; the removal below is still scheduled.
    if (pool && pools && !pool->carExplosion.Empty()) {
        engine::Transform& t = GetTransform();
        pools->Spawn(pool->carExplosion.Name(), t.Position(), t.Rotation());
    }
    Invoke("Destroy", kDestroyDelay);
}

void ExplodableObject::Destroy() {
    DestroyOwnedNetworkObject(*this);
}

}  // namespace game
