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
    horseController = dynamic_cast<HorseController*>(vehicle);
}

void HorseInputController::Update() {
    if (VehicleKeyboard::Drives()) {
        float v = engine::Input::GetAxis("Vertical");
        float h = engine::Input::GetAxis("Horizontal");
        // Idle keys leave alone the on-screen buttons that the mouse holds down.
        if (v != 0 || h != 0 || keysDrove_) {
            accel = v;
            steer = h;
        }
        keysDrove_ = v != 0 || h != 0;
    }
    if (HorseController* horse = horseController.Get()) {
        horse->SetAccel(accel);
        horse->SetSteer(steer);
    }
}

}  // namespace game
