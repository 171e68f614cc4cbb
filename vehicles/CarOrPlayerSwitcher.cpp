/*
 * Moves the local player between walking and driving, and keeps one camera component of the main
 * camera in charge of the view. FindCameras collects the cameras once, at creation; from then on
 * activeCamera names the one in charge and previousCamera the one before the last button press,
 * which decides where the sniper button returns to. EnterCar and GetOutFromCar tell the character
 * first, then change the camera, then the input controls. The game window is asked to change the
 * panels when there is one; otherwise the car input is switched directly.
 */
#include "vehicles/CarOrPlayerSwitcher.h"

#include "character/CharacterMotor.h"
#include "character/FPSCamera.h"
#include "character/ICharacterWindow.h"
#include "character/IVehicle.h"
#include "character/IVehicleWindow.h"
#include "character/KillerCamera.h"
#include "character/TPSCamera.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "vehicles/AircraftInputControllers.h"
#include "vehicles/CarCamera.h"
#include "vehicles/CarInputController.h"
#include "vehicles/HeliCamera.h"
#include "vehicles/HelicopterController.h"
#include "vehicles/HorseCamera.h"
#include "vehicles/HorseInputController.h"
#include "vehicles/PlaneCamera.h"

namespace game {

TR_REGISTER_COMPONENT(CarOrPlayerSwitcher)

void CarOrPlayerSwitcher::Reflect(engine::TypeBuilder<CarOrPlayerSwitcher>& t) {
    t.Method("EnterCar", &CarOrPlayerSwitcher::EnterCar)
        .Method("GetOutFromCar", &CarOrPlayerSwitcher::GetOutFromCar)
        .Method("TottleCameras", &CarOrPlayerSwitcher::TottleCameras)
        .Method("SwitchCameraToSniperMode", &CarOrPlayerSwitcher::SwitchCameraToSniperMode)
        .Method("DisableKillerCamera", &CarOrPlayerSwitcher::DisableKillerCamera);
}

// Publishes the same object under its own type and under both interfaces, through which other code
// reaches it without knowing this class.
void CarOrPlayerSwitcher::OnCreate() {
    instance = this;
    ICarOrPlayerSwitcher::current = engine::Ref<ICarOrPlayerSwitcher>(this);
    IKillerCamera::current = engine::Ref<IKillerCamera>(this);
    FindCameras();
}

void CarOrPlayerSwitcher::OnDestroy() {
    // Each slot is tested on its own, so that a switcher created later keeps those it has taken
    // over.
    if (instance.Get() == this) instance = nullptr;
    if (ICarOrPlayerSwitcher::current->Get() == this) ICarOrPlayerSwitcher::current = nullptr;
    if (IKillerCamera::current->Get() == this) IKillerCamera::current = nullptr;
}

// A camera missing from the main camera stays null, which is why the other methods test each one
// before use.
void CarOrPlayerSwitcher::FindCameras() {
    engine::Entity* mainCamera = GetWorld().FindWithTag("MainCamera");
    if (!mainCamera) {
        engine::Log::Error("CarOrPlayerSwitcher: no main camera; the camera buttons do nothing");
        return;
    }
    fpsCam = mainCamera->GetComponent<FPSCamera>();
    tpsCam = mainCamera->GetComponent<TPSCamera>();
    carCamera = mainCamera->GetComponent<CarCamera>();
    heliCamera = mainCamera->GetComponent<HeliCamera>();
    horseCamera = mainCamera->GetComponent<HorseCamera>();
    planeCamera = mainCamera->GetComponent<PlaneCamera>();
    // Every map's main camera can look at a killer; it waits switched off until a death.
    killerCamera = mainCamera->GetComponent<KillerCamera>();
    if (!killerCamera) {
        killerCamera = mainCamera->AddComponent<KillerCamera>();
        // Switched off at once, because a newly added camera must not compete with the one in
        // charge.
        killerCamera->SetEnabled(false);
    }
    // The camera the scene starts with is the one that drives.
    if (tpsCam && tpsCam->IsEnabled())
        activeCamera = tpsCam.Get();
    else if (fpsCam && fpsCam->IsEnabled())
        activeCamera = fpsCam.Get();
}

void CarOrPlayerSwitcher::Update() {
    // The local character arrives after the scene: hear of its death once it is there.
    CharacterMotor* player = CharacterMotor::Local();
    // Without this test a handler would be added every frame and one death reported many times. A
    // different local character later on gets its own subscription.
    if (!player || subscribedPlayer_.Get() == player) return;
    subscribedPlayer_ = player;
    player->PlayerCrashed.Add(this, [this](CharacterMotor* sender) { OnPlayerDied(sender); });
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

void CarOrPlayerSwitcher::DisableVehicleCameras() {
    if (carCamera) carCamera->Disable();
    if (heliCamera) heliCamera->Disable();
    if (horseCamera) horseCamera->Disable();
    if (planeCamera) planeCamera->Disable();
}

// Expects the walking cameras to be off already; it only clears the other vehicle cameras. Each
// camera gets its target before Enable, since HeliCamera, for one, attaches itself to the target
// there.
void CarOrPlayerSwitcher::EnableCameraFor(IVehicle& vehicle) {
    DisableVehicleCameras();
    engine::Transform& root = vehicle.VehicleTransform();
    switch (vehicle.Kind()) {
        case VehicleType::Heli:
            if (HeliCamera* camera = heliCamera.Get()) {
                auto* heli = dynamic_cast<HelicopterController*>(&vehicle);
                // CamTarget is the visible body, which tilts in flight, while the root only turns.
                // A vehicle of this kind but of another class falls back to its root.
                camera->SeTarget(heli ? heli->CamTarget() : &root);
                camera->Enable();
            }
            activeCamera = heliCamera.Get();
            break;
        case VehicleType::Plane:
            if (PlaneCamera* camera = planeCamera.Get()) {
                camera->SeTarget(&root);
                camera->Enable();
            }
            // With no active camera, ActiveCameraOpened is false, so neither the view button nor
            // the sniper button acts in an aeroplane.
            activeCamera = nullptr;
            break;
        case VehicleType::Horse:
            if (HorseCamera* camera = horseCamera.Get()) {
                camera->SeTarget(&root);
                camera->Enable();
            }
            activeCamera = horseCamera.Get();
            break;
        case VehicleType::Car:
        case VehicleType::Moto:
            if (CarCamera* camera = carCamera.Get()) {
                camera->SetTarget(&root);
                camera->Enable();
            }
            activeCamera = carCamera.Get();
            break;
    }
}

void CarOrPlayerSwitcher::EnterCar() {
    CharacterMotor* player = CharacterMotor::Local();
    if (!player || !player->triggerdCar) return;
    player->OnEnterCar();
    if (fpsCam) fpsCam->Disable();
    if (tpsCam) tpsCam->Disable();
    // Read after OnEnterCar, which runs the character's own code; the earlier check cannot vouch
    // for the value any more.
    IVehicle* vehicle = player->triggerdCar.Get();
    if (!vehicle) return;
    // Seated, the character touches no sensor any more: nothing else would hide the button.
    if (ICharacterWindow* window = ICharacterWindow::current->Get()) window->HideGetInCarBtn();
    EnableCameraFor(*vehicle);
    // Only a seated player who is not the main driver counts as a passenger. One not yet marked as
    // seated is treated as the driver.
    EnterVehicleControls(vehicle->Kind(), player->isInCar && !player->IsMainDriver());
}

void CarOrPlayerSwitcher::GetOutFromCar() {
    CharacterMotor* player = CharacterMotor::Local();
    if (!player) return;
    // The vehicle sat in, not whatever sensor was touched last on the way.
    IVehicle* vehicle =
        player->isInCar && player->myCar ? player->myCar.Get() : player->triggerdCar.Get();
    if (!vehicle) return;
    player->OnLeaveCar(vehicle);
    // Getting out ends in first person, whichever view was used before the ride.
    if (tpsCam) tpsCam->Disable();
    DisableVehicleCameras();
    if (fpsCam) fpsCam->Enable();
    activeCamera = fpsCam.Get();
    EnterPlayerControls();
}

void CarOrPlayerSwitcher::EnterVehicleControls(VehicleType kind, bool asPassenger) {
    // The game window shows the kind's panel and, for cars and motorbikes, switches the car
    // input itself (driving buttons for the driver only).
    IVehicleWindow* window = IVehicleWindow::current->Get();
    // Without a window, all vehicle inputs are first put back to walking, so that only the one
    // chosen below ends up on.
    if (window) window->OnEnterVehicleMode(kind);
    else EnterPlayerControls();
    // A passenger gets the panel but no flying or riding input, which would otherwise act on a
    // vehicle someone else drives.
    if (asPassenger) return;
    engine::World& world = GetWorld();
    switch (kind) {
        case VehicleType::Car:
        case VehicleType::Moto:
            if (!window)
                if (auto* car = world.FindObjectOfType<CarInputController>(true))
                    car->EnterCarMode(false);
            break;
        case VehicleType::Heli:
            if (auto* heli = world.FindObjectOfType<HeliInputController>(true))
                heli->SetEnabled(true);
            break;
        case VehicleType::Plane:
            if (auto* plane = world.FindObjectOfType<PlaneInputController>(true))
                plane->SetEnabled(true);
            break;
        case VehicleType::Horse:
            if (auto* horse = world.FindObjectOfType<HorseInputController>(true))
                horse->SetEnabled(true);
            break;
    }
}

void CarOrPlayerSwitcher::EnterPlayerControls() {
    engine::World& world = GetWorld();
    if (IVehicleWindow* window = IVehicleWindow::current->Get())
        window->OnEnterPlayerMode();
    else if (auto* car = world.FindObjectOfType<CarInputController>(true))
        car->EnterPlayerMode();
    // All three are switched off whatever was being driven, so the caller need not know the kind.
    if (auto* heli = world.FindObjectOfType<HeliInputController>(true)) heli->SetEnabled(false);
    if (auto* plane = world.FindObjectOfType<PlaneInputController>(true)) plane->SetEnabled(false);
    if (auto* horse = world.FindObjectOfType<HorseInputController>(true)) horse->SetEnabled(false);
}

// A camera still in its opening routine would take the view back when that routine ends, so
// the buttons wait until the driving camera is set up.
bool CarOrPlayerSwitcher::ActiveCameraOpened() const {
    // The cast gives null for a missing camera and for one that is no BasePlayerCamera; both count
    // as not opened.
    auto* camera = dynamic_cast<BasePlayerCamera*>(activeCamera.Get());
    return camera && camera->IsOpened();
}

void CarOrPlayerSwitcher::TottleCameras() {
    BaseCamera* active = activeCamera.Get();
    // The test for null matters: with no active camera and no car camera the two pointers would
    // compare equal, and the call below would go through null. Car and helicopter cameras hold
    // their own cockpit view, so activeCamera does not change here.
    if (active && active == carCamera.Get()) {
        previousCamera = activeCamera;
        carCamera->EnterFPSMode();
        return;
    }
    if (active && active == heliCamera.Get()) {
        previousCamera = activeCamera;
        heliCamera->EnterFPSMode();
        return;
    }
    if (!ActiveCameraOpened()) return;
    previousCamera = activeCamera;
    if (active && active == tpsCam.Get())
        UseFirstPerson();
    else if (active && active == fpsCam.Get())
        UseThirdPerson();
    // The zoom flag stays with the first-person camera, so the window must be told anew whenever
    // that camera gains or loses the view.
    TellSniperMode();
}

// EnterSniperMode flips the zoom. From third person, a press goes to first person zoomed and
// stores third person as previous; the next press ends the zoom and returns there. A player who
// zooms while already in first person has first person stored instead, so ending the zoom leaves
// the view where it is.
void CarOrPlayerSwitcher::SwitchCameraToSniperMode() {
    if (!ActiveCameraOpened()) return;
    // Kept before the switch, because UseFirstPerson and UseThirdPerson overwrite activeCamera,
    // and the test on previousCamera below still needs the old value.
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
    TellSniperMode();
}

void CarOrPlayerSwitcher::TellSniperMode() {
    FPSCamera* fps = fpsCam.Get();
    bool shown = fps && activeCamera.Get() == fps && fps->isInSniperMode;
    if (IVehicleWindow* window = IVehicleWindow::current->Get()) window->OnEnterSniperMode(shown);
}

// Takes the sniper view off the window but leaves the camera's own zoom flag alone. Nothing is
// sent if the zoom was not in view.
void CarOrPlayerSwitcher::OnPlayerDied(CharacterMotor*) {
    FPSCamera* fps = fpsCam.Get();
    if (fps && activeCamera.Get() == fps && fps->isInSniperMode)
        if (IVehicleWindow* window = IVehicleWindow::current->Get()) window->OnEnterSniperMode(false);
}

// Every other camera is switched off first: they share the main camera's entity, and two enabled
// at once could both move it.
void CarOrPlayerSwitcher::ActivateKillercamera(engine::Transform& target) {
    if (fpsCam) fpsCam->Disable();
    if (tpsCam) tpsCam->Disable();
    if (carCamera) carCamera->Disable();
    if (heliCamera) heliCamera->Disable();
    if (horseCamera) horseCamera->Disable();
    if (planeCamera) planeCamera->Disable();
    if (KillerCamera* killer = killerCamera.Get()) {
        killer->SetTarget(&target);
        killer->Enable();
    }
    activeCamera = killerCamera.Get();
}

void CarOrPlayerSwitcher::DisableKillerCamera() {
    KillerCamera* killer = killerCamera.Get();
    // Without this test, a call with no killer view running would throw a driver or third-person
    // player into first person.
    if (!killer || !killer->IsEnabled()) return;
    killer->Disable();
    UseFirstPerson();
}

}  // namespace game
