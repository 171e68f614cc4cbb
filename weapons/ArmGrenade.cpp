/*
 * Starts the fuse, then shows the blast, deals the damage and recycles the grenade last, since the
 * blast needs its position.
 */
#include "weapons/ArmGrenade.h"

#include "weapons/WeaponsPoolManager.h"

namespace game {

TR_REGISTER_COMPONENT(ArmGrenade)

void ArmGrenade::Start() {
    BaseGrenade::Start();
    Invoke("Explode", kFuseSeconds);
}

void ArmGrenade::Explode() {
    if (WeaponsPoolManager* pool = WeaponsPoolManager::instance)
        pool->ShowBulletHitFX(GetTransform().Position(), engine::Vec3::Up(), BulletType::Grenade);
    DamageInRadius();
    OnRecycle();
}

}  // namespace game
