#pragma once
// A synchronised gun: only its owner decides a shot and sends the exact muzzle pose to every
// client (itself included), which all make the same projectile from it. A vehicle's gun is
// fired by its own animation (PushBulletEvent) and relayed by the vehicle.
#include "weapons/BaseWeaponScript.h"

namespace game {

class BaseGrenade;

class SyncShootGun : public BaseWeaponScript {
    TR_COMPONENT(SyncShootGun, BaseWeaponScript)
public:
    static void Reflect(engine::TypeBuilder<SyncShootGun>& t);

    // The shot event of the gun's own animation.
    void PushBulletEvent();

protected:
    // The owner's answer to a trigger with an empty magazine: a reload (else the reserve could
    // never be used), which only clicks when the reserve is empty too; a gun that never started
    // only clicks.
    void OnEmpty();
    // The owner asks every client to throw from muzzle 0 at `strength`; false without a muzzle
    // or a holder to relay it.
    bool ThrowFromMuzzle(float strength);
    // Every client's thrown projectile from the replicated pose, told its thrower.
    BaseGrenade* ThrowProjectile(const engine::Vec3& pos, const engine::Vec3& rot, float strength,
                                 bool setExplodeOnContact);
};

}  // namespace game
