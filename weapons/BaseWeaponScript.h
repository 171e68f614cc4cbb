#pragma once
// Every gun, carried by a character or mounted on a vehicle. The cadence of fire comes from the
// owner's attack animation: each shot event calls PushBullet. The gun keeps its magazine and
// reserve, reloads, takes ammunition pickups, makes its sounds and effects and shows its state
// on the owner's weapon widget; the owner relays its trigger to the other clients.
//
// A simple gun (this class) is fired by every client from its own copy of the owner's attack,
// and only the shooter's own bullets deal damage; a synchronised gun (SyncShootGun) is decided by
// its owner, who sends the exact muzzle pose to everybody.
#include <string>
#include <vector>

#include "character/ShootBtnMode.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "weapons/WeaponEnums.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class NetworkView;
class ParticleSystem;
class Renderer;
class Transform;
}  // namespace engine

namespace game {

class BaseBulletScript;
class IMatchCharacter;
class IShootable;
class PlayerWeaponManager;
class ShopItem;

class BaseWeaponScript : public engine::Component {
    TR_COMPONENT(BaseWeaponScript, engine::Component)
public:
    // A magazine of 0 in a template means a gun that never runs dry.
    static constexpr int kEndlessMagazine = 9999;

    WeaponClass weaponClass = WeaponClass::Gun;
    WeaponMenuCategory weaponMenuCategory = WeaponMenuCategory::Cat1;
    int weaponIndexForAnimator = 0;  // the character animator's "WeaponIndex" while current
    BulletType bulletType = BulletType::SmallBullet;
    ShootBtnMode shootBtnMode = ShootBtnMode::ShootOnDown;
    int bulletDamage = 0;
    std::vector<engine::Ref<engine::Transform>> bulletPivots;  // muzzles; 0 is the main one
    ShootType shootType = ShootType::SingleOne;
    bool hasSniperMode = false;
    engine::Ref<engine::NetworkView> parentNetworkView;  // the owner's; credit for every hit
    int ammo = -1;  // -1 until the gun starts
    int magazineCapacity = 0;
    int totalAmmoCount = 0;  // reserve outside the magazine
    int findedAmmoBonusCount = 6;
    engine::Ref<engine::AudioSource> shootSound;  // found on the gun when left empty
    engine::AssetRef<engine::AudioClip> dryFireClip;
    engine::AssetRef<engine::AudioClip> shootClip;  // read from the source when the gun starts
    std::vector<engine::Ref<engine::Renderer>> gunFireRenderers;  // off when the gun starts
    bool isShooting = false;
    bool isLoopSound = false;     // one looping sound for the whole burst
    bool isLoopShooting = false;  // automatic: the attack repeats while the trigger is held
    bool hasShootCycle = false;   // an automatic's attack finishes its cycle on release
    float shootStartTime = 0;     // game time of the latest shot with a looping sound
    engine::Vec2 errorDelta;      // spread: x full pitch range, y full yaw range, degrees
    engine::Ref<engine::Animator> animator;  // the gun's own ("Shoot" bool and state)
    engine::Ref<IShootable> shootRPCDelegate;  // the vehicle relaying a synchronised gun
    engine::Ref<BaseBulletScript> currentBullet;  // the projectile made last
    bool continueSootAfterReload = true;
    engine::Ref<IMatchCharacter> player;  // the character among the gun's parents, if any
    engine::Ref<engine::ParticleSystem> muzzleFlash;
    engine::Ref<engine::ParticleSystem> Bullet_Shell_FX;
    int shootedBulletsCount = 0;  // drives ByQueue
    bool isReloading = false;
    engine::AssetRef<engine::AudioClip> reloadSound;
    engine::Ref<engine::Transform> bulletPivot;  // muzzle of the latest shot

    static void Reflect(engine::TypeBuilder<BaseWeaponScript>& t);

    void Start() override;
    void OnEnable() override;

    virtual void StartShooting();
    virtual void StopShooting();
    // One shot of the owner's attack animation, on every client that plays it.
    virtual void PushBullet();
    // One shot straight along a muzzle: no aim, no spread.
    virtual void PushSimpleBullet(int bulletPivotIndex);
    // A projectile from replicated values; `rot` in Euler degrees.
    virtual void ShootFromRPC(const engine::Vec3& pos, const engine::Vec3& rot, float timeSince);
    virtual void ThrowFromRPC(const engine::Vec3& pos, const engine::Vec3& rot, float strength);
    // An ammunition pickup was touched; true when the pickup is used up.
    virtual bool OnFindAmmo();

    void Reload();
    void OnReload();
    // The end event of the reload animation.
    void OnReloadFinished();
    void PlayReloadSound();
    void CreateBullet(int bulletPivotIndex);
    void UpdateAmmoUI();
    void UpdateIconUI();
    void OnFindPickupGun();
    void PlayShellFX(bool play);
    void PlayMuzzleFlashes(bool play);

    int parentViewID() const;
    // The shop entry of the same object, looked up once; none for a gun outside the shop.
    ShopItem* myShopItem();
    bool isBought();
    // The shop id, or empty without a shop entry.
    std::string ID();
    // The owner's view is this client's (a gun without an owner counts as ours).
    bool OwnerIsLocal() const;

    // The muzzle of that index; the gun itself when it has none there.
    engine::Transform& Muzzle(int bulletPivotIndex);
    // Where the local player aims: its weapon manager's point; none without a local player.
    bool LocalAimPoint(engine::Vec3& point);
    // Rotation of a shot from the muzzle: at the aim point on the owner's client, along the
    // muzzle elsewhere.
    engine::Quat AimRotation(const engine::Transform& muzzle);

protected:
    // The owner's side of a shot of a synchronised gun: the holder or the vehicle that relays it.
    IShootable* Relay();
    // Play the dry-fire click once, over whatever the source was playing.
    void DryFire();
    // The shot's sound as one shot: the clip once, or only the time with a looping sound.
    void PlayShotSound();
    bool SourceIsPlaying() const;
    // The holder is still in its attack (the trigger held across a reload).
    bool HolderIsAttacking() const;

private:
    void FindOwner();
    void ApplyWindowModes();
    void FillMagazine();
    engine::Routine WaitForLocalPlayer();
    engine::Ref<ShopItem> shopItem_;
    bool shopItemLooked_ = false;
};

}  // namespace game
