/*
 * Sorts a character's guns into owned and unowned and keeps one of them in hand. A choice by id is
 * turned into a position in the AllGuns list, sent through the character's network view, and
 * applied on each client by CreateWeaponRPC, which swaps the models and raises WeaponSwitched. The
 * gravity gun skips that path and is taken up locally. Hiding and showing only toggle the model,
 * so CurrentWeapon survives a death or a grenade throw.
 */
#include "weapons/PlayerWeaponManager.h"

#include <algorithm>

#include "core/GeneralUtils.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "match/GameController.h"
#include "weapons/BaseMeleeWeapon.h"
#include "weapons/BaseWeaponScript.h"

namespace game {

TR_REGISTER_COMPONENT(PlayerWeaponManager)

void PlayerWeaponManager::Reflect(engine::TypeBuilder<PlayerWeaponManager>& t) {
    t.Field("playerWeaponPivot", &PlayerWeaponManager::playerWeaponPivot)
        .Field("CurrentWeapon", &PlayerWeaponManager::CurrentWeapon)
        .Field("CurrentWeaponIndex", &PlayerWeaponManager::CurrentWeaponIndex)
        .Field("bulletTargetPoint", &PlayerWeaponManager::bulletTargetPoint)
        .Field("ActiveGunsContainer", &PlayerWeaponManager::ActiveGunsContainer)
        .Field("InActiveGunsContainer", &PlayerWeaponManager::InActiveGunsContainer)
        .Field("gravityGun", &PlayerWeaponManager::gravityGun)
        .Method("CreateWeaponRPC", &PlayerWeaponManager::CreateWeaponRPC);
}

engine::NetworkView* PlayerWeaponManager::View() const {
    return GetEntity().GetComponentInParent<engine::NetworkView>(true);
}

// A character without a network view counts as the local player's own, so Start and melee work
// without a network too.
bool PlayerWeaponManager::IsMine() const {
    engine::NetworkView* view = View();
    return !view || view->IsMine();
}

const std::vector<engine::Ref<BaseWeaponScript>>& PlayerWeaponManager::AllGuns() {
    // Filled on first use and not changed afterwards, which keeps positions stable as network
    // indices and lets callers hold the returned reference. While no gun is found the list stays
    // empty and the search runs again on each call.
    if (_AllGuns.empty()) {
        // Without a holder set in the template, every gun under the character counts.
        engine::Transform* holder = InActiveGunsContainer.Get();
        engine::Entity& root = holder ? holder->GetEntity() : GetEntity();
        for (BaseWeaponScript* gun : root.GetComponentsInChildren<BaseWeaponScript>(true))
            _AllGuns.emplace_back(gun);
    }
    return _AllGuns;
}

void PlayerWeaponManager::Start() {
    const auto& all = AllGuns();
    if (!IsMine()) {
        // A remote player holds nothing until its owner's selection arrives.
        InactiveGuns = all;
        return;
    }
    // Ownership is read once here; later changes during the match come through PickupThisGun.
    for (const auto& gun : all) {
        if (!gun) continue;
        (gun->isBought() ? ActiveGuns : InactiveGuns).push_back(gun);
    }
    // The fun-physics mode returns before the saved selection is applied, so no remote call goes
    // out from here.
    if (GameController::gameConfigData->gameMode() == GameMode::FunPhysics) {
        SelectGravityGun();
        return;
    }
    SelectWeapon(GameController::playerConfigData->SelectedGunID);
}

int PlayerWeaponManager::WeaponIndexForAnimator() const {
    BaseWeaponScript* gun = CurrentWeapon.Get();
    return gun ? gun->weaponIndexForAnimator : 0;
}

std::string PlayerWeaponManager::currentGuId() const {
    BaseWeaponScript* gun = CurrentWeapon.Get();
    return gun ? gun->ID() : std::string();
}

// With 8 guns in the list, the third gun gives 2 and no weapon gives 8, the value CreateWeaponRPC
// reads as an empty hand.
std::uint8_t PlayerWeaponManager::currentGunIndex() {
    const auto& all = AllGuns();
    auto found = std::find(all.begin(), all.end(), CurrentWeapon.Get());
    // No weapon yet, or the gravity gun outside the list: a late joiner must not take it for
    // the first gun of the list.
    if (!CurrentWeapon || found == all.end())
        return GeneralUtils::ByteIt(static_cast<float>(all.size()));
    return GeneralUtils::ByteIt(static_cast<float>(found - all.begin()));
}

BaseWeaponScript* PlayerWeaponManager::GetGunById(std::string_view id) {
    for (const auto& gun : AllGuns())
        if (gun && gun->ID() == id) return gun.Get();
    return nullptr;
}

// ---- selection ------------------------------------------------------------------------------

void PlayerWeaponManager::SelectWeapon(std::string_view weaponID) {
    // Only the position travels, not the id, so it must be taken from AllGuns and not from
    // ActiveGuns, whose order depends on what this player owns.
    const auto& all = AllGuns();
    int index = -1;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] && all[i]->ID() == weaponID) {
            index = static_cast<int>(i);
            break;
        }
    }
    // The selection takes effect when the call comes back, here as everywhere.
    std::uint8_t wire = GeneralUtils::ByteIt(static_cast<float>(index));
    // Without a view, or with view id 0, the selection is applied directly instead of being sent.
    if (engine::NetworkView* view = View(); view && view->ViewId() != 0) {
        view->Call("CreateWeaponRPC", netservice::CallTarget::All(), {wire});
    } else {
        CreateWeaponRPC(wire);
    }
}

void PlayerWeaponManager::CreateWeaponRPC(std::uint8_t weaponId) {
    const auto& all = AllGuns();
    if (weaponId == all.size()) {
        // The owner holds no weapon yet, or the gravity gun, which is never announced: show no
        // weapon, as the clients that were there when it was taken up do.
        if (BaseWeaponScript* old = CurrentWeapon.Get()) old->GetEntity().SetActive(false);
        CurrentWeapon.Reset();
        return;
    }
    // An empty list with index 0 was already handled above as no weapon; any other index has
    // nothing to fall back on.
    if (all.empty()) return;
    if (BaseWeaponScript* old = CurrentWeapon.Get()) old->GetEntity().SetActive(false);
    // An index beyond the list, or a gun that no longer exists, falls back to the first gun. With
    // 8 guns, 9 selects gun 0, while 8 has already left through the empty-hand branch.
    BaseWeaponScript* gun = weaponId < all.size() ? all[weaponId].Get() : nullptr;
    if (!gun) gun = all[0].Get();
    if (!gun) return;
    CurrentWeapon = gun;
    gun->parentNetworkView = View();
    gun->GetEntity().SetActive(true);
    // Raised last, so listeners find CurrentWeapon set, its view assigned and its model active.
    WeaponSwitched.Invoke(gun);
}

void PlayerWeaponManager::SelectGravityGun() {
    BaseWeaponScript* gun = gravityGun.Get();
    if (!gun) return;
    CurrentWeapon = gun;
    gun->GetEntity().SetActive(true);
    gun->parentNetworkView = View();
    WeaponSwitched.Invoke(gun);
}

void PlayerWeaponManager::SelectNextWeapon(int sign) {
    if (ActiveGuns.empty()) return;
    int last = static_cast<int>(ActiveGuns.size()) - 1;
    // Wraps at both ends: with 3 owned guns, index 2 and sign 1 give 3, then 0; index 0 and sign
    // -1 give -1, then 2. A larger step also lands on an end, not on the remainder.
    CurrentWeaponIndex += sign;
    if (CurrentWeaponIndex < 0) CurrentWeaponIndex = last;
    if (CurrentWeaponIndex > last) CurrentWeaponIndex = 0;
    BaseWeaponScript* gun = ActiveGuns[CurrentWeaponIndex].Get();
    SelectWeapon(gun ? gun->ID() : std::string());
}

// ---- showing the gun ------------------------------------------------------------------------

void PlayerWeaponManager::HideCurrentGun() {
    BaseWeaponScript* gun = CurrentWeapon.Get();
    if (!gun) return;
    // Stopped before the entity is switched off, so that the gun ends its firing while still
    // active.
    gun->StopShooting();
    gun->GetEntity().SetActive(false);
}

void PlayerWeaponManager::ShowCurrentGun() {
    if (BaseWeaponScript* gun = CurrentWeapon.Get()) gun->GetEntity().SetActive(true);
}

void PlayerWeaponManager::OnPlyerThrowGrenade() {
    if (BaseWeaponScript* gun = CurrentWeapon.Get()) gun->GetEntity().SetActive(false);
}

// ---- pickups and melee ----------------------------------------------------------------------

void PlayerWeaponManager::PickupThisGun(std::string_view gunId) {
    auto matches = [gunId](const engine::Ref<BaseWeaponScript>& gun) {
        return gun && gun->ID() == gunId;
    };
    // A first pickup moves the gun to the owned list without putting it in hand. A second pickup
    // of the same id finds it there and goes to the gun's OnFindPickupGun; an unknown id does
    // nothing.
    auto inactive = std::find_if(InactiveGuns.begin(), InactiveGuns.end(), matches);
    if (inactive != InactiveGuns.end()) {
        // Owned for this match only: storage keeps the bought state as it was.
        ActiveGuns.push_back(*inactive);
        // Erased only after the copy above, because erasing invalidates the iterator.
        InactiveGuns.erase(inactive);
        return;
    }
    auto active = std::find_if(ActiveGuns.begin(), ActiveGuns.end(), matches);
    if (active != ActiveGuns.end()) (*active)->OnFindPickupGun();
}

void PlayerWeaponManager::ApplyMeleeAttack() {
    // Copies play the swing too; only the attacker's client tests the reach.
    if (!IsMine()) return;
    // The cast gives null for an empty hand and for a gun that is not a melee weapon, so the swing
    // event is harmless then.
    if (auto* melee = dynamic_cast<BaseMeleeWeapon*>(CurrentWeapon.Get())) melee->ApplyDamege();
}

engine::Transform* PlayerWeaponManager::FirstBulletPivot() {
    BaseWeaponScript* gun = CurrentWeapon.Get();
    if (!gun) return playerWeaponPivot.Get();
    // Falls back from the gun's first pivot to the gun's own transform, so a gun without pivots
    // still yields a point.
    if (!gun->bulletPivots.empty() && gun->bulletPivots[0]) return gun->bulletPivots[0].Get();
    return &gun->GetTransform();
}

}  // namespace game
