#pragma once
// The weapons of one character: every gun model it can hold, split into those the player owns
// and the rest, the one in hand, selected on every client by one remote call, cycling, weapon
// pickups, hiding the gun during death and grenade throws, and the point the guns aim at.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"

namespace engine {
class NetworkView;
class Transform;
}  // namespace engine

namespace game {

class BaseWeaponScript;
class CharacterMotor;

class PlayerWeaponManager : public engine::Component {
    TR_COMPONENT(PlayerWeaponManager, engine::Component)
public:
    engine::Ref<engine::Transform> playerWeaponPivot;  // the muzzle when no gun is in hand
    engine::Ref<BaseWeaponScript> CurrentWeapon;
    int CurrentWeaponIndex = 0;                // position in ActiveGuns for next/previous
    CharacterMotor* characterMotor = nullptr;  // set by the character beside it
    engine::Event<BaseWeaponScript*> WeaponSwitched;
    engine::Vec3 bulletTargetPoint;  // where the guns aim, written by the local player camera
    engine::Ref<engine::Transform> ActiveGunsContainer;
    engine::Ref<engine::Transform> InActiveGunsContainer;     // holds every gun model
    std::vector<engine::Ref<BaseWeaponScript>> InactiveGuns;  // not owned
    std::vector<engine::Ref<BaseWeaponScript>> ActiveGuns;    // owned
    engine::Ref<BaseWeaponScript> gravityGun;

    static void Reflect(engine::TypeBuilder<PlayerWeaponManager>& t);

    void Start() override;

    // Every selectable gun, in hierarchy order under the holder (the same on every client, since
    // every character comes from one template: the network index depends on it).
    const std::vector<engine::Ref<BaseWeaponScript>>& AllGuns();
    int WeaponIndexForAnimator() const;
    std::string currentGuId() const;
    // The network index of the current weapon; one past the list's end for none or the gravity
    // gun, which is outside it.
    std::uint8_t currentGunIndex();
    BaseWeaponScript* GetGunById(std::string_view id);

    void SelectWeapon(std::string_view weaponID);
    void SelectWeaponById(std::string_view id) { SelectWeapon(id); }
    void SelectNextWeapon(int sign);
    void SelectGravityGun();
    // Remote call: `weaponId` is the position in AllGuns; one past its end (no weapon yet, or the
    // unannounced gravity gun) shows no weapon.
    void CreateWeaponRPC(std::uint8_t weaponId);

    void HideCurrentGun();
    void ShowCurrentGun();
    void OnRespawn() { ShowCurrentGun(); }
    void OnPlyerThrowGrenade();
    void OnPlyerFinishedGrenadeThrow() { ShowCurrentGun(); }
    void PickupThisGun(std::string_view gunId);
    // Kept for the shop's callers; weapon pickups go through PickupThisGun.
    void PickupGun(std::string_view /*gunId*/, bool /*eqipItImmedeately*/) {}
    void ApplyMeleeAttack();
    engine::Transform* FirstBulletPivot();

    bool IsMine() const;
    engine::NetworkView* View() const;

private:
    std::vector<engine::Ref<BaseWeaponScript>> _AllGuns;
};

}  // namespace game
