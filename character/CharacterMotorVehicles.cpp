// Getting into and out of vehicles. The owner decides and tells every client; each client seats
// its own copy of the character in its own copy of the vehicle.
#include "character/CharacterInputController.h"
#include "character/CharacterMotor.h"
#include "character/IVehicle.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "match/GameController.h"

namespace game {

namespace {
using netservice::CallTarget;
}  // namespace

IVehicle* CharacterMotor::VehicleByViewId(int viewId) const {
    engine::NetworkService* net = engine::NetworkService::Of(GetWorld());
    engine::NetworkView* view = net ? net->Find(viewId) : nullptr;
    return view ? view->GetEntity().GetComponent<IVehicle>() : nullptr;
}

bool CharacterMotor::IsMainDriver() const {
    IVehicle* car = myCar.Get();
    return isInCar && car && car->Driver() == this;
}

engine::Transform* CharacterMotor::HudPivot() const {
    IVehicle* car = myCar.Get();
    engine::Transform* carPivot = isInCar && car ? car->HudPivot() : nullptr;
    return carPivot ? carPivot : hudPivot.Get();
}

void CharacterMotor::SetInputEnabled(bool enabled) {
    if (auto* input = GetEntity().GetComponent<CharacterInputController>()) input->SetEnabled(enabled);
}

void CharacterMotor::OnEnterCar() {
    IVehicle* car = triggerdCar.Get();
    if (!car) {
        engine::Log::Info("No car found.");
        return;
    }
    bool passenger = !car->AreFreeForSitting();
    engine::NetworkView* carView = car->VehicleView();
    // The driver runs the vehicle's physics, so its client takes the vehicle over.
    if (!passenger && carView && !carView->IsMine()) carView->RequestOwnership();
    mySittingCarViewId = carView ? carView->ViewId() : 0;
    Send("OnEnterCarRPC", CallTarget::All(), {std::int32_t(mySittingCarViewId), passenger});
}

void CharacterMotor::OnEnterCarRPC(std::int32_t carViewId, bool sitAsPassanger) {
    isInCar = true;
    IVehicle* car = VehicleByViewId(carViewId);
    if (!car) return;
    engine::Transform& me = GetTransform();
    me.SetParent(&car->VehicleTransform(), true);
    myCar = car;
    if (IsMine()) car->OnPlayerSitMe(*this);
    if (!sitAsPassanger) {
        if (engine::Transform* seat = car->DriverSeat()) {
            me.SetPosition(seat->Position());
            me.SetParent(seat, true);
        }
    }
    me.SetLocalPosition(engine::Vec3{});
    VehicleType kind = car->Kind();
    // Riders of closed vehicles are hidden inside; motorbikes and horses show them.
    if (kind == VehicleType::Car || kind == VehicleType::Heli || kind == VehicleType::Plane)
        me.SetLocalScale(engine::Vec3::One() * kHiddenInsideScale);
    SetInputEnabled(false);
    SetColliderEnabled(false);
    if (!sitAsPassanger) car->SetDriver(this);
    me.SetLocalRotation(engine::Quat::Identity());
    PlayerSitCar.Invoke(car);
}

void CharacterMotor::OnLeaveCar(IVehicle* car) {
    engine::NetworkView* carView = car ? car->VehicleView() : nullptr;
    std::int32_t id = carView ? carView->ViewId() : mySittingCarViewId;
    Send("OnLeaveCarRPC", CallTarget::All(), {id});
}

void CharacterMotor::OnLeaveCarRPC(std::int32_t carViewId) {
    isInCar = false;
    myCar = nullptr;
    mySittingCarViewId = -1;
    engine::Transform& me = GetTransform();
    if (IVehicle* car = VehicleByViewId(carViewId)) {
        PlayerLeaveCar.Invoke(car);
        if (IsMine()) {
            car->OnPlayerLeaveMe(*this);
            SetInputEnabled(true);
            engine::Transform& carTransform = car->VehicleTransform();
            me.SetParent(nullptr, true);
            me.SetPositionAndRotation(
                carTransform.Position() + engine::Vec3::Up() * kLeaveCarHeight,
                engine::Quat::Euler(0, carTransform.EulerAngles().y, 0));
            // The fall speed kept growing in the seat; the rider drops from rest.
            vertVelocity = 0;
        }
        // A passenger getting out leaves the driver where they are.
        if (car->Driver() == this) car->SetDriver(nullptr);
    }
    me.SetParent(nullptr, true);
    engine::Vec3 euler = me.EulerAngles();
    me.SetRotation(engine::Quat::Euler(0, euler.y, 0));
    me.SetLocalScale(engine::Vec3::One() * GameController::globalScaleKoeff);
    SetColliderEnabled(true);
}

}  // namespace game
