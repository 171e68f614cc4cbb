// The game window's panels as the local player walks, drives, flies or rides, and the scope.
#include "character/CharacterMotor.h"
#include "character/ICarInputController.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "ui/GameWindow.h"

namespace game {

namespace {
ICarInputController* CarInput() {
    ICarInputController* car = ICarInputController::current->Get();
    if (!car) engine::Log::Info("GameWindow: no car input in this scene; the car has no controls");
    return car;
}
}  // namespace

void GameWindow::OnEnterVehicleMode(VehicleType type) {
    switch (type) {
        case VehicleType::Car: {
            CharacterMotor* character = CharacterMotor::Local();
            if (character && !character->IsMainDriver()) {
                if (ICarInputController* car = CarInput()) car->EnterCarMode(true);
                Show(cameraModeBtn, false);
                break;
            }
            [[fallthrough]];
        }
        case VehicleType::Moto:
            if (ICarInputController* car = CarInput()) car->EnterCarMode(false);
            Show(cameraModeBtn, true);
            break;
        case VehicleType::Heli:
            Show(HeliControlsPanel, true);
            Show(cameraModeBtn, true);
            break;
        case VehicleType::Plane:
            Show(PlaneControlsPanel, true);
            break;
        case VehicleType::Horse:
            Show(HorseControlsPanel, true);
            break;
    }
    Show(PlayerControlsPanel, false);
}

void GameWindow::OnEnterPlayerMode() {
    if (ICarInputController* car = ICarInputController::current->Get()) car->EnterPlayerMode();
    Show(PlayerControlsPanel, true);
    Show(getInCarButton, false);
    Show(HeliControlsPanel, false);
    Show(PlaneControlsPanel, false);
    Show(HorseControlsPanel, false);
    Show(cameraModeBtn, true);
}

void GameWindow::OnEnterSniperMode(bool enter) {
    Show(sniperAimPanel, enter);
}

}  // namespace game
