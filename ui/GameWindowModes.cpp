// The game window's panels as the local player walks, drives, flies or rides, and the scope.
#include "character/CharacterMotor.h"
#include "character/ICarInputController.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "match/GameController.h"
#include "sandbox/InventaryWidget.h"
#include "ui/GameWindow.h"
#include "ui/WeaponSelectionWidget.h"

namespace game {

namespace {
ICarInputController* CarInput() {
    ICarInputController* car = ICarInputController::current->Get();
    if (!car) engine::Log::Info("GameWindow: no car input in this scene; the car has no controls");
    return car;
}

// The heli, plane and horse panels keep their driving buttons in a "Driving" group that only
// the driver sees; a passenger gets the leave button alone.
void ShowDrivingButtons(engine::Entity* panel) {
    if (!panel) return;
    engine::Transform* driving = panel->GetTransform().Find("Driving");
    CharacterMotor* character = CharacterMotor::Local();
    if (driving) driving->GetEntity().SetActive(character && character->IsMainDriver());
}

// The gun's rounds mean nothing at the wheel: the weapon corner goes while the player rides
// (a FunPhysics match never shows it).
void ShowWeaponCorner(bool show) {
    WeaponSelectionWidget* corner = WeaponSelectionWidget::instance.Get();
    if (!corner) return;
    if (GameController::gameConfigData->gameMode() == GameMode::FunPhysics) show = false;
    corner->GetEntity().SetActive(show);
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
            ShowDrivingButtons(HeliControlsPanel);
            Show(cameraModeBtn, true);
            break;
        case VehicleType::Plane:
            Show(PlaneControlsPanel, true);
            ShowDrivingButtons(PlaneControlsPanel);
            break;
        case VehicleType::Horse:
            Show(HorseControlsPanel, true);
            ShowDrivingButtons(HorseControlsPanel);
            break;
    }
    Show(PlayerControlsPanel, false);
    ShowWeaponCorner(false);
    // Nothing is spawned from a seat.
    if (InventaryWidget* inventory = Inventory()) inventory->ShawAllInventoryWidgetUI(false);
}

void GameWindow::OnEnterPlayerMode() {
    if (ICarInputController* car = ICarInputController::current->Get()) car->EnterPlayerMode();
    Show(PlayerControlsPanel, true);
    Show(getInCarButton, false);
    Show(HeliControlsPanel, false);
    Show(PlaneControlsPanel, false);
    Show(HorseControlsPanel, false);
    Show(cameraModeBtn, true);
    ShowWeaponCorner(true);
    if (InventaryWidget* inventory = Inventory()) inventory->ShawInventoryCallBtn(true);
}

void GameWindow::OnEnterSniperMode(bool enter) {
    Show(sniperAimPanel, enter);
}

}  // namespace game
