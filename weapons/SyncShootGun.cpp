/*
 * Separates the decision to shoot from the making of the projectile. PushBulletEvent and
 * ThrowFromMuzzle read the muzzle pose and give it to a relay, which carries it to the clients.
 * ThrowProjectile is the other half for thrown weapons: it builds the grenade from such a pose,
 * turning the Euler angles back into a rotation.
 */
#include "weapons/SyncShootGun.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "match/IMatchCharacter.h"
#include "weapons/BaseGrenade.h"
#include "weapons/IIShootableThrowable.h"
#include "weapons/IShootable.h"
#include "weapons/WeaponsPoolManager.h"

namespace game {

TR_REGISTER_COMPONENT(SyncShootGun)

void SyncShootGun::Reflect(engine::TypeBuilder<SyncShootGun>& t) {
    t.Method("PushBulletEvent", &SyncShootGun::PushBulletEvent);
}

void SyncShootGun::PushBulletEvent() {
    if (!OwnerIsLocal()) return;
    // At least 1, so that the remainder below never divides by zero for a gun without pivots.
    int muzzles = std::max(1, static_cast<int>(bulletPivots.size()));
    // A queue gun uses its muzzles in turn: with two of them, shots 0, 1 and 2 leave from muzzles
    // 0, 1 and 0.
    int index = shootType == ShootType::ByQueue ? shootedBulletsCount % muzzles : 0;
    engine::Transform& muzzle = Muzzle(index);
    --ammo;
    if (IShootable* relay = Relay()) relay->PushBulletForRPC(muzzle.Position(), muzzle.EulerAngles(), 0);
    ++shootedBulletsCount;
}

void SyncShootGun::OnEmpty() {
    if (ammo == 0) {
        Reload();
        return;
    }
    DryFire();
}

bool SyncShootGun::ThrowFromMuzzle(float strength) {
    if (bulletPivots.empty() || !bulletPivots[0]) return false;
    auto* thrower = dynamic_cast<IIShootableThrowable*>(player.Get());
    // Reached when `player` is empty or can't throw; a holder above the gun in the hierarchy then
    // does the relaying.
    if (!thrower) thrower = GetEntity().GetComponentInParent<IIShootableThrowable>(true);
    if (!thrower) return false;
    const engine::Transform& muzzle = *bulletPivots[0];
    thrower->ThrowBulletForRPC(muzzle.Position(), muzzle.EulerAngles(), strength);
    return true;
}

BaseGrenade* SyncShootGun::ThrowProjectile(const engine::Vec3& pos, const engine::Vec3& rot,
                                           float strength, bool setExplodeOnContact) {
    if (engine::AudioSource* source = shootSound.Get(); source && !source->IsPlaying())
        source->Play();
    WeaponsPoolManager* pool = WeaponsPoolManager::instance;
    auto* grenade = pool ? pool->CreateBullet<BaseGrenade>(bulletType, pos, engine::Quat::Euler(rot),
                                                           parentViewID(), OwnerIsLocal())
                         : nullptr;
    if (!grenade) return nullptr;
    // Can only switch the flag on; with false the grenade keeps the setting it was created with.
    if (setExplodeOnContact) grenade->explodeOnContact = true;
    // Set before Throw, so the grenade knows its thrower by the time it starts moving.
    grenade->parentNetworkView = parentNetworkView;
    grenade->Throw(strength);
    return grenade;
}

}  // namespace game
