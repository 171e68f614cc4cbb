#include "weapons/BaseWeaponScript.h"

#include <algorithm>

#include "core/ShopItem.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"

namespace game {

TR_REGISTER_COMPONENT(BaseWeaponScript)

void BaseWeaponScript::Reflect(engine::TypeBuilder<BaseWeaponScript>& t) {
    t.Field("weaponClass", &BaseWeaponScript::weaponClass)
        .Field("weaponMenuCategory", &BaseWeaponScript::weaponMenuCategory)
        .Field("weaponIndexForAnimator", &BaseWeaponScript::weaponIndexForAnimator)
        .Field("bulletType", &BaseWeaponScript::bulletType)
        .Field("shootBtnMode", &BaseWeaponScript::shootBtnMode)
        .Field("bulletDamage", &BaseWeaponScript::bulletDamage)
        .Field("bulletPivots", &BaseWeaponScript::bulletPivots)
        .Field("shootType", &BaseWeaponScript::shootType)
        .Field("hasSniperMode", &BaseWeaponScript::hasSniperMode)
        .Field("parentNetworkView", &BaseWeaponScript::parentNetworkView)
        .Field("ammo", &BaseWeaponScript::ammo)
        .Field("magazineCapacity", &BaseWeaponScript::magazineCapacity)
        .Field("totalAmmoCount", &BaseWeaponScript::totalAmmoCount)
        .Field("findedAmmoBonusCount", &BaseWeaponScript::findedAmmoBonusCount)
        .Field("isShooting", &BaseWeaponScript::isShooting)
        .Field("isLoopSound", &BaseWeaponScript::isLoopSound)
        .Field("isLoopShooting", &BaseWeaponScript::isLoopShooting)
        .Field("hasShootCycle", &BaseWeaponScript::hasShootCycle)
        .Field("shootStartTime", &BaseWeaponScript::shootStartTime)
        .Field("errorDelta", &BaseWeaponScript::errorDelta)
        .Field("continueSootAfterReload", &BaseWeaponScript::continueSootAfterReload)
        .Field("shootedBulletsCount", &BaseWeaponScript::shootedBulletsCount)
        .Field("isReloading", &BaseWeaponScript::isReloading)
        .Field("bulletPivot", &BaseWeaponScript::bulletPivot)
        .Method("OnReloadFinished", &BaseWeaponScript::OnReloadFinished);
}

// ---- lifecycle ------------------------------------------------------------------------------

void BaseWeaponScript::Start() {
    if (!parentNetworkView) parentNetworkView = GetEntity().GetComponentInParent<engine::NetworkView>(true);
    if (magazineCapacity == 0) magazineCapacity = kEndlessMagazine;
    // The template's total counts the first magazine.
    ammo = magazineCapacity;
    totalAmmoCount -= magazineCapacity;
}

void BaseWeaponScript::OnEnable() {
    // A reload interrupted by a weapon switch is dropped.
    isReloading = false;
}

int BaseWeaponScript::parentViewID() const {
    engine::NetworkView* view = parentNetworkView.Get();
    return view ? view->ViewId() : 0;
}

bool BaseWeaponScript::OwnerIsLocal() const {
    engine::NetworkView* view = parentNetworkView.Get();
    return !view || view->IsMine();
}

ShopItem* BaseWeaponScript::myShopItem() {
    if (!shopItemLooked_) {
        shopItem_ = GetEntity().GetComponent<ShopItem>();
        shopItemLooked_ = true;
    }
    return shopItem_.Get();
}

bool BaseWeaponScript::isBought() {
    // A gun outside the shop is standard equipment.
    ShopItem* item = myShopItem();
    return !item || item->IsBought();
}

std::string BaseWeaponScript::ID() {
    ShopItem* item = myShopItem();
    return item ? item->id : std::string();
}

// ---- the trigger and the shots --------------------------------------------------------------

void BaseWeaponScript::StartShooting() {
    GetEntity().SetActive(true);
}

void BaseWeaponScript::StopShooting() {
    if (!isReloading) isShooting = false;
}

void BaseWeaponScript::PushBullet() {
    if (ammo == 0) {
        Reload();
        return;
    }
    // A gun that never started only clicks.
    if (ammo < 0) return;
    switch (shootType) {
        case ShootType::SingleOne:
            CreateBullet(0);
            break;
        case ShootType::ByQueue: {
            int muzzles = std::max<int>(1, static_cast<int>(bulletPivots.size()));
            CreateBullet(shootedBulletsCount % muzzles);
            break;
        }
        case ShootType::AllAtOne:
            for (int i = 0; i < std::max<int>(1, static_cast<int>(bulletPivots.size())); ++i)
                CreateBullet(i);
            break;
    }
}

void BaseWeaponScript::CreateBullet(int bulletPivotIndex) {
    isShooting = true;
    ++shootedBulletsCount;
    if (bulletPivotIndex >= 0 && bulletPivotIndex < static_cast<int>(bulletPivots.size()))
        bulletPivot = bulletPivots[bulletPivotIndex];
    // The projectile itself comes from the projectile pool.
}

void BaseWeaponScript::PushSimpleBullet(int bulletPivotIndex) {
    CreateBullet(bulletPivotIndex);
}

void BaseWeaponScript::ShootFromRPC(const engine::Vec3&, const engine::Vec3&, float) {
    // A projectile from the pool at the replicated pose.
}

void BaseWeaponScript::ThrowFromRPC(const engine::Vec3&, const engine::Vec3&, float) {}

bool BaseWeaponScript::OnFindAmmo() {
    // Into the magazine, even above its capacity.
    ammo += findedAmmoBonusCount;
    return true;
}

// ---- reload ---------------------------------------------------------------------------------

void BaseWeaponScript::Reload() {
    engine::Log::Info("Reload call");
    if (ammo == magazineCapacity) return;
    if (totalAmmoCount != 0) {
        isReloading = true;
        engine::NetworkView* view = parentNetworkView.Get();
        if (view && view->IsMine()) view->Call("ReloadR", netservice::CallTarget::All());
        return;
    }
    engine::Log::Info("totalAmmoCount = 0");
    StopShooting();
}

void BaseWeaponScript::OnReload() {
    StopShooting();
}

void BaseWeaponScript::FillMagazine() {
    int rounds = std::min(magazineCapacity, totalAmmoCount);
    ammo = rounds;
    totalAmmoCount -= rounds;
}

void BaseWeaponScript::OnReloadFinished() {
    engine::Log::Info("OnReloadFinished");
    isReloading = false;
    FillMagazine();
}

void BaseWeaponScript::OnFindPickupGun() {
    totalAmmoCount += magazineCapacity;
    if (!GetEntity().ActiveSelf()) FillMagazine();
}

}  // namespace game
