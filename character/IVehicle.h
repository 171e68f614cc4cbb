#pragma once
// A vehicle as the character sits in it: its kind, whether the driver's seat is free, the seat and
// the tag pivot, who drives, and its network view. Every vehicle implements it; the character
// finds it among the parents of a vehicle's sensor volume.
#include "core/VehicleType.h"

namespace engine {
class NetworkView;
class Transform;
}  // namespace engine

namespace game {

class CharacterMotor;

class IVehicle {
public:
    virtual ~IVehicle() = default;

    virtual VehicleType Kind() const = 0;
    // Alive with an empty driver's seat.
    virtual bool AreFreeForSitting() = 0;
    // On the character's own client, once it has sat down or got out.
    virtual void OnPlayerSitMe(CharacterMotor& player) = 0;
    virtual void OnPlayerLeaveMe(CharacterMotor& player) = 0;
    virtual CharacterMotor* Driver() const = 0;
    virtual void SetDriver(CharacterMotor* driver) = 0;
    // The driver's seat; none for a vehicle whose driver sits at its root.
    virtual engine::Transform* DriverSeat() const = 0;
    // Where a rider's name tag floats; none to keep the character's own.
    virtual engine::Transform* HudPivot() const = 0;
    virtual engine::NetworkView* VehicleView() const = 0;
    // The vehicle's root transform.
    virtual engine::Transform& VehicleTransform() const = 0;
};

}  // namespace game
