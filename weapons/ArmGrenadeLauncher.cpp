/*
 * Turns a shot event on the owner's client into one thrown grenade and keeps the placeholder on
 * the arm in step with the magazine. The owner's shot leaves through ThrowFromMuzzle, while a
 * replicated one enters at ThrowFromRPC with its pose and strength given.
 */
#include "weapons/ArmGrenadeLauncher.h"

#include "engine/core/Entity.h"
#include "weapons/IShootable.h"

namespace game {

TR_REGISTER_COMPONENT(ArmGrenadeLauncher)

void ArmGrenadeLauncher::Reflect(engine::TypeBuilder<ArmGrenadeLauncher>& t) {
    t.Field("grenadeBulletPlaceholder", &ArmGrenadeLauncher::grenadeBulletPlaceholder)
        .Field("holdStrength", &ArmGrenadeLauncher::holdStrength);
}

void ArmGrenadeLauncher::PushBullet() {
    if (!OwnerIsLocal()) return;
    if (ammo <= 0) {
        OnEmpty();
        UpdateAmmoUI();
        return;
    }
    isShooting = true;
    // A holdStrength of 2 gives 2 * 9 + 5 = 23, and 0 still throws at 5.
    ThrowFromMuzzle(ThrowStrength());
    --ammo;
    UpdateAmmoUI();
    ShowLoaded();
    // One throw per press.
    if (IShootable* holder = Relay()) holder->StopShooting();
}

void ArmGrenadeLauncher::ThrowFromRPC(const engine::Vec3& pos, const engine::Vec3& rot,
                                      float strength) {
    ThrowProjectile(pos, rot, strength, false);
}

bool ArmGrenadeLauncher::OnFindAmmo() {
    bool used = SyncShootGun::OnFindAmmo();
    ShowLoaded();
    return used;
}

void ArmGrenadeLauncher::ShowLoaded() {
    if (engine::Entity* grenade = grenadeBulletPlaceholder.Get()) grenade->SetActive(ammo > 0);
}

}  // namespace game
