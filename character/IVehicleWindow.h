#pragma once
// The map's game window as the vehicle switcher drives it: the control panel of the vehicle the
// local player sits in (or the walking controls again) and the sniper scope overlay. The game
// window registers itself in `current` when it is created; without one the switch shows nothing.
#include "core/VehicleType.h"
#include "engine/core/Object.h"
#include "engine/core/PerWorld.h"

namespace game {

class IVehicleWindow {
public:
    virtual ~IVehicleWindow() = default;

    static inline engine::PerWorld<engine::Ref<IVehicleWindow>> current;

    virtual void OnEnterPlayerMode() = 0;
    virtual void OnEnterVehicleMode(VehicleType type) = 0;
    virtual void OnEnterSniperMode(bool enter) = 0;
};

}  // namespace game
