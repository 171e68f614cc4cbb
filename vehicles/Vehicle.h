#pragma once
// The common base of cars, motorbikes, helicopters, aeroplanes and horses: a networked object
// whose owner runs its physics, a driver's seat and passengers, hit points that every client
// follows from the owner, fire when badly hurt, a crash at zero, and experience for whoever
// destroys it. Nobody's vehicle runs physics while it stands empty: it goes to sleep.
#include <cstdint>

#include "character/IVehicle.h"
#include "core/IDestroyable.h"
#include "core/VehicleType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"

namespace engine {
class Entity;
class NetworkView;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class BaseWeaponScript;
class CharacterMotor;
class DamageReciver2;
class IShootable;
class SmoothMove;

class Vehicle : public engine::Component, public IDestroyable, public IVehicle {
    TR_COMPONENT(Vehicle, engine::Component)
public:
    // Below this share of its hit points a vehicle burns.
    static constexpr float kBurningShare = 0.3f;
    static constexpr float kCrashTorque = 160;
    static constexpr float kWreckSeconds = 2.7f;

    float _hp = 0;
    engine::Ref<SmoothMove> smoothMove;
    bool isClone = false;  // another client owns the vehicle
    engine::Ref<DamageReciver2> damageReciver;
    engine::Ref<CharacterMotor> myDriver;
    bool isBusyByPlayer = false;
    VehicleType vehicleType = VehicleType::Car;
    float maxHP = 100;
    engine::Ref<engine::Transform> PlayerPlacePivot;  // the driver's seat
    engine::Ref<engine::Transform> cameraFPSPivot;
    int expPoints = 10;
    engine::Ref<BaseWeaponScript> gunController;
    engine::Ref<engine::Transform> hudPivot;
    // Where fire and the explosion show, and the fire once it burns (the burning kinds).
    engine::Ref<engine::Transform> FumePivot;
    engine::Ref<engine::Entity> Fire;
    // The flat shadow under the vehicle, shown while somebody drives.
    engine::Ref<engine::Entity> blobShadow;

    static void Reflect(engine::TypeBuilder<Vehicle>& t);

    void OnCreate() override;
    void Start() override;

    float hp() const { return _hp; }
    bool Alive() const { return _hp > 0; }
    bool IsMine() const;
    bool IsCrashing() const { return crashing_; }

    // IDestroyable
    void ApplyDamage(float val, int fromWhom) override;
    void ApplyHeal(float val) override;
    virtual void ApplyDamageRPC(std::int32_t dmg, std::int32_t fromWhom);
    virtual void UpdateHp(float newVal, std::int32_t fromWho);
    virtual void OnPlayerSitMeRPC(std::int32_t playerViewId);
    // Starts the leave routine of the kind.
    void OnPlayerLeaveMeRPC();
    virtual void OnOwnerTransfer(bool hasBecomeClone);
    virtual void EnablePhysics(bool enable);
    virtual bool Shootable() const { return gunController.Get() != nullptr; }
    // The scheduled sleep: physics off unless somebody sits in it.
    virtual void DisablePhysics();
    virtual void UpdateWeakDevice();
    bool PhysicsOn() const { return physicsOn_; }
    // In a player's sandbox hands: the body stays still wherever its physics is switched.
    bool HeldInSandbox() const;
    // Rebuilt from a saved world: it stands parked where it was saved until somebody drives it.
    void ParkWhereSaved();
    bool ParkedWhereSaved() const { return parkedWhereSaved_; }

    // IVehicle
    VehicleType Kind() const override { return vehicleType; }
    bool AreFreeForSitting() override;
    void OnPlayerSitMe(CharacterMotor& player) override;
    void OnPlayerLeaveMe(CharacterMotor& player) override;
    CharacterMotor* Driver() const override { return myDriver.Get(); }
    void SetDriver(CharacterMotor* driver) override;
    engine::Transform* DriverSeat() const override { return PlayerPlacePivot.Get(); }
    engine::Transform* HudPivot() const override { return hudPivot.Get(); }
    engine::NetworkView* VehicleView() const override;
    engine::Transform& VehicleTransform() const override { return GetTransform(); }

    // The mounted gun's relay for the armed kinds: to every client, then the gun.
    void StartShootRPC();
    void StopShootRPC();
    void PushBulletRPC(const engine::Vec3& pos, const engine::Vec3& rot, float timeSinceGameStart);

    // Set by the device profile: a weak device draws no shadow under vehicles.
    static inline bool isWeakDevice = false;

protected:
    // What the kind does after "OnPlayerLeaveMeRPC" cleared the seat.
    virtual engine::Routine OnPlayerLeaveMeRoutine();
    virtual engine::Routine CrashRoutine();
    // The sleep, `delay` seconds from now, in place of any pending one.
    void ScheduleSleep(float delay);
    void CancelSleep();
    // The character with that view, on this client.
    CharacterMotor* PlayerByViewId(std::int32_t viewId) const;
    bool LocalPlayerDrives() const;
    // The local driver gets out through the camera switcher, so its cameras follow.
    void EjectLocalDriver();
    engine::Rigidbody* Body() const;
    engine::Transform& FumePoint() const;
    void StartBurning();
    void ShowExplosion();
    void DestroyOverNetwork();
    engine::Routine HideShadowOnWeakDevice();
    // The gun relays its shots through this vehicle and credits its hits to it.
    void WireGun(IShootable* relay);
    void RelayStartShoot();
    void RelayStopShooting();
    void RelayPushBullet(const engine::Vec3& pos, const engine::Vec3& rot,
                         float timeSinceGameStart);

    bool physicsOn_ = false;
    bool crashing_ = false;
    bool parkedWhereSaved_ = false;
};

}  // namespace game
