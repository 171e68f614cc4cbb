/*
 * Keeps a networked vehicle's hit points, seat flag, physics switch and mounted gun in step
 * between clients. Damage is sent to all clients, the owner alone subtracts it and sends the
 * result back out, and UpdateHp then starts the fire or the crash where it arrives. Seat and gun
 * events call their RPC method through the view, or directly when there is no view or its
 * identifier is 0. Physics is switched through EnablePhysics, and the delayed sleep looks at the
 * seat flag when it fires.
 */
#include "vehicles/Vehicle.h"

#include <algorithm>

#include "character/CharacterMotor.h"
#include "character/ICarOrPlayerSwitcher.h"
#include "core/DamageReciver2.h"
#include "core/ISelectable.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/SmoothMove.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/IShootable.h"
#include "weapons/WeaponsPoolManager.h"

namespace game {

TR_REGISTER_COMPONENT(Vehicle)

namespace {
using netservice::CallTarget;
}  // namespace

// The method names are the strings that view->Call and Invoke pass in this code, so a renamed
// method has to change in both places.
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
        .Field("FumePivot", &Vehicle::FumePivot)
        .Field("blobShadow", &Vehicle::blobShadow)
        .Method("ApplyDamageRPC", &Vehicle::ApplyDamageRPC)
        .Method("UpdateHp", &Vehicle::UpdateHp)
        .Method("OnPlayerSitMeRPC", &Vehicle::OnPlayerSitMeRPC)
        .Method("OnPlayerLeaveMeRPC", &Vehicle::OnPlayerLeaveMeRPC)
        .Method("DisablePhysics", &Vehicle::DisablePhysics)
        .Method("StartShootRPC", &Vehicle::StartShootRPC)
        .Method("StopShootRPC", &Vehicle::StopShootRPC)
        .Method("PushBulletRPC", &Vehicle::PushBulletRPC);
}

void Vehicle::OnCreate() {
    damageReciver = GetEntity().GetComponent<DamageReciver2>();
    // Added when the entity has none, so damageReciver is filled either way; smoothMove below may
    // stay empty.
    if (!damageReciver) damageReciver = GetEntity().AddComponent<DamageReciver2>();
    smoothMove = GetEntity().GetComponent<SmoothMove>();
}

void Vehicle::Start() {
    _hp = maxHP;
    isClone = !IsMine();
    StartRoutine(HideShadowOnWeakDevice());
}

engine::Routine Vehicle::HideShadowOnWeakDevice() {
    co_await engine::NextFrame();
    if (isWeakDevice) UpdateWeakDevice();
}

void Vehicle::UpdateWeakDevice() {
    if (engine::Entity* shadow = blobShadow.Get()) shadow->SetActive(false);
}

engine::NetworkView* Vehicle::VehicleView() const {
    return GetEntity().GetComponent<engine::NetworkView>();
}

// A vehicle without a view counts as this client's own, so its crash still spins the body and
// removes the wreck.
bool Vehicle::IsMine() const {
    engine::NetworkView* view = VehicleView();
    return !view || view->IsMine();
}

engine::Rigidbody* Vehicle::Body() const {
    return GetEntity().GetComponent<engine::Rigidbody>();
}

// Falls back to the vehicle's own transform, so fire and explosion have a place even without a
// FumePivot.
engine::Transform& Vehicle::FumePoint() const {
    engine::Transform* pivot = FumePivot.Get();
    return pivot ? *pivot : GetTransform();
}

// Null when there is no network service, no such view, or no CharacterMotor on the view's entity;
// UpdateHp then gives nobody the experience.
CharacterMotor* Vehicle::PlayerByViewId(std::int32_t viewId) const {
    engine::NetworkService* net = engine::NetworkService::Of(GetWorld());
    engine::NetworkView* view = net ? net->Find(viewId) : nullptr;
    return view ? view->GetEntity().GetComponent<CharacterMotor>() : nullptr;
}

bool Vehicle::LocalPlayerDrives() const {
    CharacterMotor* driver = myDriver.Get();
    return driver && driver == CharacterMotor::Local();
}

void Vehicle::EjectLocalDriver() {
    if (!LocalPlayerDrives()) return;
    CharacterMotor* driver = myDriver.Get();
    // The switcher gets out of the remembered vehicle: make sure it is this one.
    driver->triggerdCar = this;
    if (ICarOrPlayerSwitcher* switcher = ICarOrPlayerSwitcher::current->Get())
        switcher->GetOutFromCar();
    else
        driver->OnLeaveCar(this);
}

// ---- physics and sleep ----------------------------------------------------------------------

void Vehicle::EnablePhysics(bool enable) {
    // Records the request, not the body's state: for a vehicle held in the sandbox, enabling
    // leaves PhysicsOn() true while the body stays kinematic and without gravity.
    physicsOn_ = enable;
    if (engine::Rigidbody* body = Body()) {
        bool held = HeldInSandbox();
        body->SetKinematic(!enable || held);
        body->SetUseGravity(enable && !held);
    }
}

// The sandbox also counts a vehicle with a driver as selected, so that nobody grabs it; that
// must not freeze the vehicle under its driver.
bool Vehicle::HeldInSandbox() const {
    auto* selectable = GetEntity().GetComponent<ISelectable>();
    return selectable && selectable->isSelected() && !isBusyByPlayer && !myDriver.Get() &&
           !selectable->HasPlayerInside();
}

void Vehicle::ParkWhereSaved() {
    parkedWhereSaved_ = true;
    EnablePhysics(false);
}

// The seat is checked when the delay runs out, so a player who sat down in the meantime keeps
// physics on.
void Vehicle::DisablePhysics() {
    if (!isBusyByPlayer) EnablePhysics(false);
}

void Vehicle::ScheduleSleep(float delay) {
    // One sleep is pending at a time, counted from the latest call: 5 s asked at 0 s and again at
    // 3 s gives sleep at 8 s, not at 5 s.
    CancelInvoke("DisablePhysics");
    Invoke("DisablePhysics", delay);
}

void Vehicle::CancelSleep() {
    CancelInvoke("DisablePhysics");
}

void Vehicle::OnOwnerTransfer(bool hasBecomeClone) {
    if (hasBecomeClone) EnablePhysics(false);
}

// ---- seats ----------------------------------------------------------------------------------

bool Vehicle::AreFreeForSitting() {
    // Whoever drives sits under the seat; a vehicle without a seat object counts its driver.
    engine::Transform* seat = PlayerPlacePivot.Get();
    // The question also writes isBusyByPlayer and so overrules what the seat RPCs last set;
    // DisablePhysics and HeldInSandbox read the same flag.
    isBusyByPlayer = seat ? seat->ChildCount() > 0 : myDriver.Get() != nullptr;
    // A sandbox vehicle in somebody's hands is not to be driven off.
    auto* selectable = GetEntity().GetComponent<ISelectable>();
    return _hp > 0 && !isBusyByPlayer && !(selectable && selectable->isSelected());
}

void Vehicle::SetDriver(CharacterMotor* driver) {
    myDriver = driver;
}

void Vehicle::OnPlayerSitMe(CharacterMotor& player) {
    engine::NetworkView* view = VehicleView();
    engine::NetworkView* playerView = player.View();
    std::int32_t playerId = playerView ? playerView->ViewId() : 0;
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
    // Cleared before the routine starts, so the kind's own leave steps already find the flag down.
    isBusyByPlayer = false;
    StartRoutine(OnPlayerLeaveMeRoutine(), "OnPlayerLeaveMeRPC");
}

engine::Routine Vehicle::OnPlayerLeaveMeRoutine() {
    co_return;
}

// ---- damage ---------------------------------------------------------------------------------

void Vehicle::ApplyDamage(float val, int fromWhom) {
    engine::NetworkView* view = VehicleView();
    if (!view || _hp <= 0) return;
    // The fraction is cut off: 12.7 is sent as 12.
    view->Call("ApplyDamageRPC", CallTarget::All(),
               {static_cast<std::int32_t>(val), static_cast<std::int32_t>(fromWhom)});
}

void Vehicle::ApplyDamageRPC(std::int32_t dmg, std::int32_t fromWhom) {
    if (_hp == 0 || !IsMine()) return;
    // The clamp gives exactly 0, which the == 0 tests here and in UpdateHp need: 20 hit points
    // less 35 would be -15 and becomes 0.
    _hp = std::max(0.0f, _hp - static_cast<float>(dmg));
    if (engine::NetworkView* view = VehicleView())
        view->Call("UpdateHp", CallTarget::All(), {_hp, fromWhom});
}

// With maxHP 100 the fire starts at 30 hit points or fewer. A blow from 50 straight to 0 takes the
// first branch and crashes without starting a fire.
void Vehicle::UpdateHp(float newVal, std::int32_t fromWho) {
    _hp = newVal;
    if (_hp == 0) {
        // The destroyer's own client gives it the experience.
        CharacterMotor* killer = PlayerByViewId(fromWho);
        if (killer && killer->IsMine()) killer->AddExp(expPoints);
        // A second update at zero must not start a second crash.
        if (!crashing_) {
            crashing_ = true;
            StartRoutine(CrashRoutine(), "Crash");
        }
    } else if (_hp <= kBurningShare * maxHP && !Fire && vehicleType != VehicleType::Horse) {
        StartBurning();
    }
}

void Vehicle::StartBurning() {
    WeaponsPoolManager* pool = WeaponsPoolManager::instance;
    // Fire stays empty when there is nothing to spawn, so the next UpdateHp in the burning range
    // tries again.
    if (!pool || pool->carFire.Empty()) return;
    engine::Transform& at = FumePoint();
    engine::InstantiateParams params;
    params.position = at.Position();
    params.rotation = at.Rotation();
    params.parent = &at;
    Fire = GetWorld().InstantiateTemplate(pool->carFire.Name(), params);
}

// The blast gets no parent, unlike the fire, so it stays where the vehicle was when it blew up.
void Vehicle::ShowExplosion() {
    WeaponsPoolManager* pool = WeaponsPoolManager::instance;
    if (!pool || pool->carExplosion.Empty()) return;
    engine::Transform& at = FumePoint();
    engine::InstantiateParams params;
    params.position = at.Position();
    params.rotation = at.Rotation();
    if (engine::Entity* blast = GetWorld().InstantiateTemplate(pool->carExplosion.Name(), params))
        GetWorld().Destroy(blast, WeaponsPoolManager::kExplosionSeconds);
}

// Only the owner destroys, and not again once destruction is requested. A view with a non-zero
// identifier goes through the network service; otherwise the entity is destroyed in this world.
void Vehicle::DestroyOverNetwork() {
    if (!IsMine() || GetEntity().IsDestroyRequested()) return;
    engine::NetworkView* view = VehicleView();
    engine::NetworkService* net = engine::NetworkService::Of(GetWorld());
    if (view && net && view->ViewId() != 0)
        net->Destroy(view);
    else
        GetWorld().Destroy(&GetEntity());
}

// The steps run in a fixed order: the local driver gets out, a frame later the explosion shows and
// the owner spins the body, and 2.7 s after that the owner removes the wreck. The driver comes
// first so that it is out before the vehicle goes.
engine::Routine Vehicle::CrashRoutine() {
    EjectLocalDriver();
    co_await engine::NextFrame();
    ShowExplosion();
    if (IsMine())
        if (engine::Rigidbody* body = Body())
            body->AddTorque(engine::Vec3::Up() * kCrashTorque, engine::ForceMode::Impulse);
    co_await engine::WaitSeconds(kWreckSeconds);
    DestroyOverNetwork();
}

// ---- the mounted gun -------------------------------------------------------------------------

void Vehicle::WireGun(IShootable* relay) {
    BaseWeaponScript* gun = gunController.Get();
    if (!gun) return;
    gun->shootRPCDelegate = relay;
    gun->parentNetworkView = VehicleView();
}

// The gun itself is started only in StartShootRPC, so a networked and a local vehicle end in the
// same code.
void Vehicle::RelayStartShoot() {
    if (engine::NetworkView* view = VehicleView(); view && view->ViewId() != 0)
        view->Call("StartShootRPC", CallTarget::All());
    else
        StartShootRPC();
}

void Vehicle::RelayStopShooting() {
    if (engine::NetworkView* view = VehicleView(); view && view->ViewId() != 0)
        view->Call("StopShootRPC", CallTarget::All());
    else
        StopShootRPC();
}

// Position, rotation and time pass through unchanged, so each gun is handed the same shot.
void Vehicle::RelayPushBullet(const engine::Vec3& pos, const engine::Vec3& rot,
                              float timeSinceGameStart) {
    if (engine::NetworkView* view = VehicleView(); view && view->ViewId() != 0)
        view->Call("PushBulletRPC", CallTarget::All(), {pos, rot, timeSinceGameStart});
    else
        PushBulletRPC(pos, rot, timeSinceGameStart);
}

void Vehicle::StartShootRPC() {
    if (BaseWeaponScript* gun = gunController.Get()) gun->StartShooting();
}

void Vehicle::StopShootRPC() {
    if (BaseWeaponScript* gun = gunController.Get()) gun->StopShooting();
}

void Vehicle::PushBulletRPC(const engine::Vec3& pos, const engine::Vec3& rot,
                            float timeSinceGameStart) {
    if (BaseWeaponScript* gun = gunController.Get())
        gun->ShootFromRPC(pos, rot, timeSinceGameStart);
}

void Vehicle::ApplyHeal(float val) {
    _hp += val;
}

}  // namespace game
