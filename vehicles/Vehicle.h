#pragma once
// The common base of cars, motorbikes, helicopters, aeroplanes and horses: a networked object
// whose owner runs its physics, a driver's seat and passengers, hit points that every client
// follows from the owner, and experience for whoever destroys it.
#include <cstdint>

#include "character/IVehicle.h"
#include "core/IDestroyable.h"
#include "core/VehicleType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class NetworkView;
class Transform;
}  // namespace engine

namespace game {

class BaseWeaponScript;
class CharacterMotor;
class DamageReciver2;

class Vehicle : public engine::Component, public IDestroyable, public IVehicle {
    TR_COMPONENT(Vehicle, engine::Component)
public:
    float _hp = 0;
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

    static void Reflect(engine::TypeBuilder<Vehicle>& t);

    void OnCreate() override;
    void Start() override;

    float hp() const { return _hp; }
    bool Alive() const { return _hp > 0; }
    bool IsMine() const;

    // IDestroyable
    void ApplyDamage(float val, int fromWhom) override;
    void ApplyHeal(float val) override;
    virtual void ApplyDamageRPC(std::int32_t dmg, std::int32_t fromWhom);
    virtual void UpdateHp(float newVal, std::int32_t fromWho);
    virtual void OnPlayerSitMeRPC(std::int32_t playerViewId);
    virtual void OnPlayerLeaveMeRPC();
    virtual bool Shootable() const { return gunController.Get() != nullptr; }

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
};

}  // namespace game
