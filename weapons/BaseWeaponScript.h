#pragma once
// Every gun, carried by a character or mounted on a vehicle. The cadence of fire comes from the
// owner's attack animation: each shot event calls PushBullet. The gun keeps its magazine and
// reserve, reloads, and takes ammunition pickups; the owner relays its trigger to the other
// clients.
#include <string>
#include <vector>

#include "character/ShootBtnMode.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"
#include "weapons/WeaponEnums.h"

namespace engine {
class NetworkView;
class Transform;
}  // namespace engine

namespace game {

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
    bool isShooting = false;
    bool isLoopSound = false;
    bool isLoopShooting = false;  // automatic: the attack repeats while the trigger is held
    bool hasShootCycle = false;   // an automatic's attack finishes its cycle on release
    float shootStartTime = 0;
    engine::Vec2 errorDelta;  // spread: x full pitch range, y full yaw range, degrees
    bool continueSootAfterReload = true;
    int shootedBulletsCount = 0;
    bool isReloading = false;
    engine::Ref<engine::Transform> bulletPivot;  // muzzle of the latest shot

    static void Reflect(engine::TypeBuilder<BaseWeaponScript>& t);

    void Start() override;
    void OnEnable() override;

    virtual void StartShooting();
    virtual void StopShooting();
    // One shot of the owner's attack animation, on every client that plays it.
    virtual void PushBullet();
    virtual void PushSimpleBullet(int bulletPivotIndex);
    virtual void ShootFromRPC(const engine::Vec3& pos, const engine::Vec3& rot, float timeSince);
    virtual void ThrowFromRPC(const engine::Vec3& pos, const engine::Vec3& rot, float strength);
    // An ammunition pickup was touched; true when the pickup is used up.
    virtual bool OnFindAmmo();

    void Reload();
    void OnReload();
    // The end event of the reload animation.
    void OnReloadFinished();
    void CreateBullet(int bulletPivotIndex);
    void OnFindPickupGun();

    int parentViewID() const;
    // The shop entry of the same object, looked up once; none for a gun outside the shop.
    ShopItem* myShopItem();
    bool isBought();
    // The shop id, or empty without a shop entry.
    std::string ID();
    bool OwnerIsLocal() const;

private:
    void FillMagazine();
    engine::Ref<ShopItem> shopItem_;
    bool shopItemLooked_ = false;
};

}  // namespace game
