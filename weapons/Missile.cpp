#include "weapons/Missile.h"

#include "core/IDamageReciver.h"
#include "engine/core/Entity.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "weapons/ProjectileHits.h"
#include "weapons/WeaponsPoolManager.h"

namespace game {

TR_REGISTER_COMPONENT(Missile)

void Missile::OnTriggerEnter(engine::Collider& other) {
    if (other.IsTrigger() || BelongsToView(other, parentViewID)) return;
    ShowBulletBoom();
}

void Missile::ShowBulletBoom() {
    DamageInRadius();
    if (WeaponsPoolManager* pool = WeaponsPoolManager::instance)
        pool->ShowBulletHitFX(GetTransform().Position(), engine::Vec3::Up(), type);
    // Comes last because the damage query and the effect both read this object's position, and
    // recycling may destroy it.
    OnRecycle();
}

void Missile::DamageInRadius() {
    // Every client shows the blast; the shooter's copy alone hurts, or each client's hit would
    // reach the victim's owner.
    if (!isOriginal) return;
    for (engine::Collider* c :
         engine::Physics::OverlapSphere(GetTransform().Position(), damageRadius)) {
        if (BelongsToView(*c, parentViewID)) continue;
        // Once per collider: a target with several colliders in range is hit several times.
        if (IDamageReciver* receiver = ReceiverOf(*c)) receiver->Damage(damage, parentViewID);
    }
}

}  // namespace game
