/*
 * Fires on the owner's client only: PushBullet throws from the muzzle and spends one round, and
 * ThrowFromRPC turns a relayed throw into a projectile.
 */
#include "weapons/GrenadeGun.h"

#include "engine/core/Log.h"

namespace game {

TR_REGISTER_COMPONENT(GrenadeGun)

void GrenadeGun::Reflect(engine::TypeBuilder<GrenadeGun>& t) {
    t.Field("holdStrength", &GrenadeGun::holdStrength);
}

void GrenadeGun::StartShooting() {
    engine::Log::Info(engine::Format("StartShooting grenade {0}", holdStrength));
    SyncShootGun::StartShooting();
}

void GrenadeGun::PushBullet() {
    if (!OwnerIsLocal()) return;
    engine::Log::Info(engine::Format("Push grenade {0}", holdStrength));
    // An empty gun returns before isShooting is set, so the count never drops below zero here.
    if (ammo <= 0) {
        OnEmpty();
        UpdateAmmoUI();
        return;
    }
    isShooting = true;
    ThrowFromMuzzle(kThrowStrength);
    --ammo;
    UpdateAmmoUI();
}

void GrenadeGun::ThrowFromRPC(const engine::Vec3& pos, const engine::Vec3& rot, float strength) {
    ThrowProjectile(pos, rot, strength, true);
}

}  // namespace game
