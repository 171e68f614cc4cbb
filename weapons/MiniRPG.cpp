/*
 * Sends each shot from the owner through the relay and fires the rocket when the call arrives in
 * ShootFromRPC. The rocket model in the barrel follows the ammunition count, refreshed after a
 * shot and after finding ammunition.
 */
#include "weapons/MiniRPG.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "weapons/IShootable.h"

namespace game {

TR_REGISTER_COMPONENT(MiniRPG)

void MiniRPG::Reflect(engine::TypeBuilder<MiniRPG>& t) {
    t.Field("missileInBarrel", &MiniRPG::missileInBarrel);
}

void MiniRPG::PushBullet() {
    if (!OwnerIsLocal()) return;
    if (ammo <= 0) {
        OnEmpty();
        UpdateAmmoUI();
        return;
    }
    isShooting = true;
    engine::Transform& muzzle = Muzzle(0);
    // Spent before the rocket is sent: our own copy of the call may come back at once.
    --ammo;
    if (IShootable* relay = Relay())
        relay->PushBulletForRPC(muzzle.Position(), AimRotation(muzzle).EulerAngles(), 0);
    UpdateAmmoUI();
}

void MiniRPG::ShootFromRPC(const engine::Vec3& pos, const engine::Vec3& rot, float timeSince) {
    SyncShootGun::ShootFromRPC(pos, rot, timeSince);
    if (shootSound) PlayShotSound();
    ShowLoaded();
}

bool MiniRPG::OnFindAmmo() {
    // The base call goes first so that ShowLoaded sees the count it leaves.
    bool used = SyncShootGun::OnFindAmmo();
    ShowLoaded();
    return used;
}

void MiniRPG::ShowLoaded() {
    // On the owner, firing the last round has already taken ammo from 1 to 0 when the relayed shot
    // arrives, so the model is hidden.
    if (engine::Entity* rocket = missileInBarrel.Get()) rocket->SetActive(ammo > 0);
}

}  // namespace game
