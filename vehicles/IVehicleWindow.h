#pragma once
// The game window as the vehicle switch drives it: which control panel shows (walking, or the
// panel of a vehicle kind, without the driving controls for a passenger) and whether the sniper
// overlay is up. The window of the map scene registers itself in `current`; without one the
// switch turns the vehicle's input controller on and off itself.
#include "core/VehicleType.h"
#include "engine/core/Object.h"
#include "engine/core/PerWorld.h"

namespace game {

class IVehicleWindow {
public:
    virtual ~IVehicleWindow() = default;

    static inline engine::PerWorld<engine::Ref<IVehicleWindow>> current;

    virtual void EnterCarMode(VehicleType kind, bool asPassenger) = 0;
    virtual void EnterPlayerMode() = 0;
    virtual void ShowSniperMode(bool shown) = 0;
};

}  // namespace game
