#pragma once
// The armour strip of the car panel: it shows while the local player sits in a car or on a
// motorbike and follows that vehicle's armour every frame.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class HUDInfo;
class Vehicle;

class LocalVehicleArmour : public engine::Component {
    TR_COMPONENT(LocalVehicleArmour, engine::Component)
public:
    engine::Ref<HUDInfo> armour;

    static void Reflect(engine::TypeBuilder<LocalVehicleArmour>& t);

    void LateUpdate() override;

    // The car or motorbike the local player sits in, if any.
    static Vehicle* LocalCar();
};

}  // namespace game
