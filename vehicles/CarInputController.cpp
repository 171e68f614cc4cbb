/*
 * Turns button presses or keyboard axes into throttle, brake, steering and handbrake values and
 * copies them into the local player's car. EnterCarMode switches the component on and
 * EnterPlayerMode switches it off; OnEnable looks up the car, and Update then feeds it every
 * frame. The pedal and arrow handlers in the header only store a value, which reaches the car at
 * the next Update, while the shoot handlers call the car directly. The end of a match and the
 * disabling of the component both lead to StopAllActions.
 */
#include "vehicles/CarInputController.h"

#include <algorithm>

#include "character/CharacterMotor.h"
#include "engine/core/Entity.h"
#include "engine/input/InputSystem.h"
#include "match/GameController.h"
#include "vehicles/CarController.h"
#include "vehicles/VehicleKeyboard.h"

namespace game {

TR_REGISTER_COMPONENT(CarInputController)

void CarInputController::Reflect(engine::TypeBuilder<CarInputController>& t) {
    t.Field("CarControlPanels", &CarInputController::CarControlPanels)
        .Field("shootBtn", &CarInputController::shootBtn)
        .Field("carControlType", &CarInputController::carControlType)
        .Field("accel", &CarInputController::accel)
        .Field("brake", &CarInputController::brake)
        .Field("steer", &CarInputController::steer)
        .Field("ebrake", &CarInputController::ebrake)
        .Field("leaveCarBtn", &CarInputController::leaveCarBtn)
        .Field("otherControls", &CarInputController::otherControls)
        .Method("OnAccelDown", &CarInputController::OnAccelDown)
        .Method("OnAccelUp", &CarInputController::OnAccelUp)
        .Method("OnBrakeDown", &CarInputController::OnBrakeDown)
        .Method("OnBrakeUp", &CarInputController::OnBrakeUp)
        .Method("OnLeftDown", &CarInputController::OnLeftDown)
        .Method("OnLeftUp", &CarInputController::OnLeftUp)
        .Method("OnRightDown", &CarInputController::OnRightDown)
        .Method("OnRightUp", &CarInputController::OnRightUp)
        .Method("ShootBtnDown", &CarInputController::ShootBtnDown)
        .Method("ShootBtnUp", &CarInputController::ShootBtnUp)
        .Method("StopAllActions", &CarInputController::StopAllActions);
}

namespace {
void Show(engine::Entity* e, bool on) {
    if (e) e->SetActive(on);
}
}  // namespace

void CarInputController::OnCreate() {
    instance = this;
    // The game window switches the car controls through this.
    ICarInputController::current = engine::Ref<ICarInputController>(this);
    EnterPlayerMode();
}

void CarInputController::OnDestroy() {
    // A newer controller may already have taken these slots, so each is cleared only while it
    // still points here.
    if (instance.Get() == this) instance = nullptr;
    if (ICarInputController::current->Get() == this) ICarInputController::current = nullptr;
    // The match handler captures this and must not outlive the component.
    GameController::MatchFinidhed->RemoveAll(this);
}

void CarInputController::EnterPlayerMode() {
    Show(leaveCarBtn.Get(), false);
    Show(otherControls.Get(), false);
    SetEnabled(false);
}

void CarInputController::EnterCarMode(bool asPassenger) {
    Show(leaveCarBtn.Get(), true);
    Show(otherControls.Get(), !asPassenger);
    SetEnabled(true);
}

// Leaves carController null when the player is on foot or sits in a vehicle that is no
// CarController; Update, CopyIntoCar and the shoot handlers then do nothing.
void CarInputController::TakeLocalCar() {
    CharacterMotor* player = CharacterMotor::Local();
    IVehicle* vehicle = player && player->isInCar ? player->myCar.Get() : nullptr;
    carController = dynamic_cast<CarController*>(vehicle);
}

void CarInputController::OnEnable() {
    TakeLocalCar();
    CarController* car = carController.Get();
    Show(shootBtn.Get(), car && car->Shootable());
}

void CarInputController::Start() {
    GameController::MatchFinidhed->Add(this, [this] { StopAllActions(); });
    StartRoutine(WaitForCar(), "WaitForCar");
}

// Covers a start before the player is seated: it looks once a frame and ends at the first vehicle.
// Later vehicles are picked up by OnEnable.
engine::Routine CarInputController::WaitForCar() {
    while (true) {
        CharacterMotor* player = CharacterMotor::Local();
        if (player && player->isInCar && player->myCar) break;
        co_await engine::NextFrame();
    }
    TakeLocalCar();
}

void CarInputController::OnDisable() {
    StopAllActions();
}

void CarInputController::Update() {
    CarController* car = carController.Get();
    if (!car) return;
    if (VehicleKeyboard::Drives() && car->Alive()) {
        // One axis feeds both pedals, so they are never pressed together here: -0.4 gives accel 0
        // and brake 0.4. These values replace whatever the buttons stored.
        float v = engine::Input::GetAxis("Vertical");
        accel = std::max(v, 0.0f);
        brake = std::max(-v, 0.0f);
        steer = engine::Input::GetAxis("Horizontal");
        if (VehicleKeyboard::FireDown() && car->Shootable()) ShootBtnDown();
        if (VehicleKeyboard::FireUp() && car->Shootable()) ShootBtnUp();
    }
    // Worked out anew each frame from the pedals: accel 0.4 gives 0, both at zero give
    // kCoastingEbrake. The held emergency brake comes after it and so wins even with the throttle
    // down.
    ebrake = accel == 0 && brake == 0 ? kCoastingEbrake : 0;
    if (VehicleKeyboard::Drives() && VehicleKeyboard::EmergencyBrakeHeld()) ebrake = 1;
    CopyIntoCar();
}

void CarInputController::CopyIntoCar() {
    CarController* car = carController.Get();
    if (!car) return;
    car->accel = accel;
    car->brake = brake;
    car->steer = steer;
    car->ebrake = ebrake;
}

void CarInputController::ShootBtnDown() {
    if (CarController* car = carController.Get()) car->StartShoot(1);
}

void CarInputController::ShootBtnUp() {
    if (CarController* car = carController.Get()) car->StopShooting();
}

void CarInputController::StopAllActions() {
    CopyIntoCar();
    accel = 0;
    brake = 0;
    steer = 0;
}

// A sideways reading of 0.25 gives 4 * 0.25 = 1, the same steer as OnRightDown.
void CarInputController::UpdateGyroscope() {
    steer = kGyroscopeSteer * engine::Input::Acceleration().x;
}

}  // namespace game
