#include "vehicles/CarOrPlayerSwitcher.h"

#include "character/CharacterMotor.h"
#include "character/FPSCamera.h"
#include "character/IVehicle.h"
#include "character/KillerCamera.h"
#include "character/IVehicleWindow.h"
#include "character/TPSCamera.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

TR_REGISTER_COMPONENT(CarOrPlayerSwitcher)

namespace {
// The window shows the scope exactly while the first-person camera looks through it.
void ShowScope(const BaseCamera* active, const FPSCamera* fps) {
    if (IVehicleWindow* window = IVehicleWindow::current->Get())
        window->OnEnterSniperMode(fps && active == fps && fps->isInSniperMode);
}
}  // namespace

void CarOrPlayerSwitcher::Reflect(engine::TypeBuilder<CarOrPlayerSwitcher>& t) {
    t.Method("EnterCar", &CarOrPlayerSwitcher::EnterCar)
        .Method("GetOutFromCar", &CarOrPlayerSwitcher::GetOutFromCar)
        .Method("TottleCameras", &CarOrPlayerSwitcher::TottleCameras)
        .Method("SwitchCameraToSniperMode", &CarOrPlayerSwitcher::SwitchCameraToSniperMode)
        .Method("DisableKillerCamera", &CarOrPlayerSwitcher::DisableKillerCamera);
}

void CarOrPlayerSwitcher::OnCreate() {
    instance = this;
    ICarOrPlayerSwitcher::current = engine::Ref<ICarOrPlayerSwitcher>(this);
    IKillerCamera::current = engine::Ref<IKillerCamera>(this);
    FindCameras();
}

void CarOrPlayerSwitcher::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
    if (ICarOrPlayerSwitcher::current->Get() == this) ICarOrPlayerSwitcher::current = nullptr;
    if (IKillerCamera::current->Get() == this) IKillerCamera::current = nullptr;
}

void CarOrPlayerSwitcher::FindCameras() {
    engine::Entity* mainCamera = GetWorld().FindWithTag("MainCamera");
    if (!mainCamera) {
        engine::Log::Error("CarOrPlayerSwitcher: no main camera; the camera buttons do nothing");
        return;
    }
    fpsCam = mainCamera->GetComponent<FPSCamera>();
    tpsCam = mainCamera->GetComponent<TPSCamera>();
    // Every map's main camera can look at a killer; it waits switched off until a death.
    killerCam = mainCamera->GetComponent<KillerCamera>();
    if (!killerCam) {
        killerCam = mainCamera->AddComponent<KillerCamera>();
        killerCam->SetEnabled(false);
    }
    // The camera the scene starts with is the one that drives.
    if (tpsCam && tpsCam->IsEnabled())
        activeCamera = tpsCam.Get();
    else if (fpsCam && fpsCam->IsEnabled())
        activeCamera = fpsCam.Get();
}

void CarOrPlayerSwitcher::UseFirstPerson() {
    if (tpsCam) tpsCam->Disable();
    if (fpsCam) fpsCam->Enable();
    activeCamera = fpsCam.Get();
}

void CarOrPlayerSwitcher::UseThirdPerson() {
    if (fpsCam) fpsCam->Disable();
    if (tpsCam) tpsCam->Enable();
    activeCamera = tpsCam.Get();
}

void CarOrPlayerSwitcher::EnterCar() {
    CharacterMotor* player = CharacterMotor::Local();
    if (!player || !player->triggerdCar) return;
    player->OnEnterCar();
    if (fpsCam) fpsCam->Disable();
    if (tpsCam) tpsCam->Disable();
    // The vehicle's own camera takes the view once vehicles carry one.
    activeCamera = nullptr;
}

void CarOrPlayerSwitcher::GetOutFromCar() {
    CharacterMotor* player = CharacterMotor::Local();
    if (!player || !player->triggerdCar) return;
    player->OnLeaveCar(player->triggerdCar.Get());
    UseFirstPerson();
}

// A camera still in its opening routine would take the view back when that routine ends, so
// the buttons wait until the driving camera is set up.
bool CarOrPlayerSwitcher::ActiveCameraOpened() const {
    auto* camera = dynamic_cast<BasePlayerCamera*>(activeCamera.Get());
    return camera && camera->IsOpened();
}

void CarOrPlayerSwitcher::TottleCameras() {
    if (!ActiveCameraOpened()) return;
    previousCamera = activeCamera;
    BaseCamera* active = activeCamera.Get();
    if (active && active == tpsCam.Get())
        UseFirstPerson();
    else if (active && active == fpsCam.Get())
        UseThirdPerson();
    // Otherwise a vehicle holds the view and the on-foot cameras stay off.
    ShowScope(activeCamera.Get(), fpsCam.Get());
}

void CarOrPlayerSwitcher::SwitchCameraToSniperMode() {
    if (!ActiveCameraOpened()) return;
    engine::Ref<BaseCamera> old = activeCamera;
    FPSCamera* fps = fpsCam.Get();
    if (!fps) return;
    if (tpsCam && activeCamera.Get() == tpsCam.Get()) {
        UseFirstPerson();
        // The zoom may still be on from the last time in first person: it must end up on.
        if (fps->isInSniperMode) fps->EnterSniperMode();
        fps->EnterSniperMode();
    } else if (activeCamera.Get() == fps) {
        fps->EnterSniperMode();
        if (!fps->isInSniperMode && tpsCam && previousCamera.Get() == tpsCam.Get())
            UseThirdPerson();
    }
    previousCamera = old;
    ShowScope(activeCamera.Get(), fps);
}

void CarOrPlayerSwitcher::ActivateKillercamera(engine::Transform& target) {
    KillerCamera* killer = killerCam.Get();
    if (!killer) return;
    if (fpsCam) fpsCam->Disable();
    if (tpsCam) tpsCam->Disable();
    killer->SetTarget(&target);
    killer->Enable();
}

void CarOrPlayerSwitcher::DisableKillerCamera() {
    KillerCamera* killer = killerCam.Get();
    if (!killer || !killer->IsEnabled()) return;
    killer->Disable();
    UseFirstPerson();
}

}  // namespace game
