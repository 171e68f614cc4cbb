/*
 * Feeds the local rider's controls to the horse he sits on. Enabling the component looks the horse
 * up once, and each Update copies accel and steer into it, whichever of the buttons or the
 * keyboard wrote them. It has to be enabled after the player is in the vehicle, as the lookup is
 * not repeated.
 */
#include "vehicles/HorseInputController.h"

#include "character/CharacterMotor.h"
#include "engine/input/InputSystem.h"
#include "vehicles/HorseController.h"
#include "vehicles/VehicleKeyboard.h"

namespace game {

TR_REGISTER_COMPONENT(HorseInputController)

void HorseInputController::Reflect(engine::TypeBuilder<HorseInputController>& t) {
    t.Field("accel", &HorseInputController::accel)
        .Field("steer", &HorseInputController::steer)
        .Method("OnAccelDown", &HorseInputController::OnAccelDown)
        .Method("OnAccelUp", &HorseInputController::OnAccelUp)
        .Method("OnBrakeDown", &HorseInputController::OnBrakeDown)
        .Method("OnBrakeUp", &HorseInputController::OnBrakeUp)
        .Method("OnLeftDown", &HorseInputController::OnLeftDown)
        .Method("OnLeftUp", &HorseInputController::OnLeftUp)
        .Method("OnRightDown", &HorseInputController::OnRightDown)
        .Method("OnRightUp", &HorseInputController::OnRightUp);
}

void HorseInputController::OnEnable() {
    CharacterMotor* player = CharacterMotor::Local();
    IVehicle* vehicle = player && player->isInCar ? player->myCar.Get() : nullptr;
    // With no player, no vehicle or a vehicle of another kind this gives null, and Update then
    // drives nothing.
    horseController = dynamic_cast<HorseController*>(vehicle);
}

void HorseInputController::Update() {
    // While the keyboard drives, its axes overwrite the button values every frame; otherwise the
    // last button event stays in force.
    if (VehicleKeyboard::Drives()) {
        accel = engine::Input::GetAxis("Vertical");
        steer = engine::Input::GetAxis("Horizontal");
    }
    if (HorseController* horse = horseController.Get()) {
        horse->SetAccel(accel);
        horse->SetSteer(steer);
    }
}

}  // namespace game
