#pragma once
// The switch between walking and a vehicle, as the on-foot buttons ask for it: getting in and
// out, toggling first and third person, the sniper zoom. The switcher of the map scene
// registers itself in `current`; without one these buttons do nothing.
#include "engine/core/Object.h"
#include "engine/core/PerWorld.h"

namespace game {

class ICarOrPlayerSwitcher {
public:
    virtual ~ICarOrPlayerSwitcher() = default;

    static inline engine::PerWorld<engine::Ref<ICarOrPlayerSwitcher>> current;

    virtual void EnterCar() = 0;
    virtual void GetOutFromCar() = 0;
    virtual void TottleCameras() = 0;
    virtual void SwitchCameraToSniperMode() = 0;
};

}  // namespace game
