/*
 * Looks up the local player's vehicle afresh in LateUpdate, so boarding, leaving and changing
 * vehicles need no events: both the strip's visibility and its figures follow from what LocalCar
 * returns.
 */
#include "ui/LocalVehicleArmour.h"

#include "character/CharacterMotor.h"
#include "engine/core/Entity.h"
#include "ui/HUDInfo.h"
#include "vehicles/Vehicle.h"

namespace game {

TR_REGISTER_COMPONENT(LocalVehicleArmour)

void LocalVehicleArmour::Reflect(engine::TypeBuilder<LocalVehicleArmour>& t) {
    t.Field("armour", &LocalVehicleArmour::armour);
}

Vehicle* LocalVehicleArmour::LocalCar() {
    CharacterMotor* player = CharacterMotor::Local();
    if (!player || !player->isInCar) return nullptr;
    // The cast gives null for an empty myCar as well as for a craft of another class, so both mean
    // no strip.
    auto* vehicle = dynamic_cast<Vehicle*>(player->myCar.Get());
    if (!vehicle) return nullptr;
    VehicleType kind = vehicle->Kind();
    return kind == VehicleType::Car || kind == VehicleType::Moto ? vehicle : nullptr;
}

void LocalVehicleArmour::LateUpdate() {
    HUDInfo* info = armour.Get();
    if (!info) return;
    Vehicle* car = LocalCar();
    bool shown = car != nullptr;
    // Show is called only when the state differs, not every frame.
    if (info->GetEntity().ActiveSelf() != shown) info->Show(shown);
    if (car) info->UpdateView(car->hp(), car->maxHP);
}

}  // namespace game
