/*
 * Shares a vehicle's damage and its occupied flag between clients. Calls such as ApplyDamage and
 * OnPlayerSitMe send a network call, and the method of the matching RPC name does the work where
 * it arrives. Damage is settled by the owner alone: ApplyDamageRPC subtracts it there, then
 * UpdateHp carries the new health to everyone and rewards the destroyer.
 */
#include "vehicles/Vehicle.h"

#include <algorithm>

#include "character/CharacterMotor.h"
#include "core/DamageReciver2.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "weapons/BaseWeaponScript.h"

namespace game {

TR_REGISTER_COMPONENT(Vehicle)

namespace {
using netservice::CallTarget;
}  // namespace

void Vehicle::Reflect(engine::TypeBuilder<Vehicle>& t) {
    t.Field("_hp", &Vehicle::_hp)
        .Field("isClone", &Vehicle::isClone)
        .Field("isBusyByPlayer", &Vehicle::isBusyByPlayer)
        .Field("vehicleType", &Vehicle::vehicleType)
        .Field("maxHP", &Vehicle::maxHP)
        .Field("PlayerPlacePivot", &Vehicle::PlayerPlacePivot)
        .Field("cameraFPSPivot", &Vehicle::cameraFPSPivot)
        .Field("expPoints", &Vehicle::expPoints)
        .Field("gunController", &Vehicle::gunController)
        .Field("hudPivot", &Vehicle::hudPivot)
        .Method("ApplyDamageRPC", &Vehicle::ApplyDamageRPC)
        .Method("UpdateHp", &Vehicle::UpdateHp)
        .Method("OnPlayerSitMeRPC", &Vehicle::OnPlayerSitMeRPC)
        .Method("OnPlayerLeaveMeRPC", &Vehicle::OnPlayerLeaveMeRPC);
}

void Vehicle::OnCreate() {
    damageReciver = GetEntity().GetComponent<DamageReciver2>();
    if (!damageReciver) damageReciver = GetEntity().AddComponent<DamageReciver2>();
}

void Vehicle::Start() {
    _hp = maxHP;
    isClone = !IsMine();
}

engine::NetworkView* Vehicle::VehicleView() const {
    return GetEntity().GetComponent<engine::NetworkView>();
}

// A vehicle without a network view counts as owned here, so Start leaves isClone false for it.
bool Vehicle::IsMine() const {
    engine::NetworkView* view = VehicleView();
    return !view || view->IsMine();
}

// ---- seats ----------------------------------------------------------------------------------

bool Vehicle::AreFreeForSitting() {
    // Whoever drives sits under the seat; a vehicle without a seat object counts its driver.
    engine::Transform* seat = PlayerPlacePivot.Get();
    // Worked out afresh at each query, overwriting what the sit and leave calls last wrote, so
    // asking also updates the flag.
    isBusyByPlayer = seat ? seat->ChildCount() > 0 : myDriver.Get() != nullptr;
    return _hp > 0 && !isBusyByPlayer;
}

void Vehicle::SetDriver(CharacterMotor* driver) {
    myDriver = driver;
}

void Vehicle::OnPlayerSitMe(CharacterMotor& player) {
    engine::NetworkView* view = VehicleView();
    engine::NetworkView* playerView = player.View();
    std::int32_t playerId = playerView ? playerView->ViewId() : 0;
    // With no view, or a view id of 0, the RPC method is called directly, so the flag still
    // changes on this machine.
    if (view && view->ViewId() != 0) {
        view->Call("OnPlayerSitMeRPC", CallTarget::All(), {playerId});
    } else {
        OnPlayerSitMeRPC(playerId);
    }
}

void Vehicle::OnPlayerSitMeRPC(std::int32_t) {
    isBusyByPlayer = true;
}

void Vehicle::OnPlayerLeaveMe(CharacterMotor&) {
    engine::NetworkView* view = VehicleView();
    if (view && view->ViewId() != 0) {
        view->Call("OnPlayerLeaveMeRPC", CallTarget::All());
    } else {
        OnPlayerLeaveMeRPC();
    }
}

void Vehicle::OnPlayerLeaveMeRPC() {
    isBusyByPlayer = false;
}

// ---- damage ---------------------------------------------------------------------------------

void Vehicle::ApplyDamage(float val, int fromWhom) {
    engine::NetworkView* view = VehicleView();
    if (!view || _hp <= 0) return;
    // The cast drops the fraction: damage of 12.7 is sent as 12.
    view->Call("ApplyDamageRPC", CallTarget::All(),
               {static_cast<std::int32_t>(val), static_cast<std::int32_t>(fromWhom)});
}

void Vehicle::ApplyDamageRPC(std::int32_t dmg, std::int32_t fromWhom) {
    // The call goes to all clients but only the owner goes on, so a hit is subtracted once. A hit
    // that arrives after destruction stops here too, which keeps the experience from being given
    // again.
    if (_hp == 0 || !IsMine()) return;
    // The floor must be exactly 0, because UpdateHp takes that value as destroyed: 10 health less
    // 25 damage gives 0, not -15.
    _hp = std::max(0.0f, _hp - static_cast<float>(dmg));
    if (engine::NetworkView* view = VehicleView())
        view->Call("UpdateHp", CallTarget::All(), {_hp, fromWhom});
}

void Vehicle::UpdateHp(float newVal, std::int32_t fromWho) {
    _hp = newVal;
    if (_hp != 0) return;
    // The destroyer's own client gives it the experience.
    engine::NetworkService* net = engine::NetworkService::Of(GetWorld());
    // The attacker's number is looked up as a network view id; if no view or no character is
    // found, nobody gets the experience.
    engine::NetworkView* killer = net ? net->Find(fromWho) : nullptr;
    CharacterMotor* motor = killer ? killer->GetEntity().GetComponent<CharacterMotor>() : nullptr;
    if (motor && motor->IsMine()) motor->AddExp(expPoints);
}

void Vehicle::ApplyHeal(float val) {
    _hp += val;
}

}  // namespace game
