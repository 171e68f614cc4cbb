#pragma once
// The scene's switch between walking and a vehicle: it gets the local player in and out and
// chooses which camera on the main camera drives the view (third or first person on foot, the
// sniper zoom, the camera of each vehicle kind and its first-person view, the killer camera).
#include "character/ICarOrPlayerSwitcher.h"
#include "character/IKillerCamera.h"
#include "core/VehicleType.h"
#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class BaseCamera;
class CarCamera;
class CharacterMotor;
class FPSCamera;
class HeliCamera;
class HorseCamera;
class IVehicle;
class KillerCamera;
class PlaneCamera;
class TPSCamera;

class CarOrPlayerSwitcher : public engine::Component,
                            public ICarOrPlayerSwitcher,
                            public IKillerCamera {
    TR_COMPONENT(CarOrPlayerSwitcher, engine::Component)
public:
    static inline engine::Instance<CarOrPlayerSwitcher> instance;

    engine::Ref<FPSCamera> fpsCam;
    engine::Ref<TPSCamera> tpsCam;
    engine::Ref<CarCamera> carCamera;
    engine::Ref<HeliCamera> heliCamera;
    engine::Ref<HorseCamera> horseCamera;
    engine::Ref<PlaneCamera> planeCamera;
    engine::Ref<KillerCamera> killerCamera;
    engine::Ref<BaseCamera> activeCamera;  // none while the aeroplane camera drives
    engine::Ref<BaseCamera> previousCamera;

    static void Reflect(engine::TypeBuilder<CarOrPlayerSwitcher>& t);

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

    void EnterCar() override;
    void GetOutFromCar() override;
    void TottleCameras() override;
    void SwitchCameraToSniperMode() override;
    void ActivateKillercamera(engine::Transform& target) override;
    void DisableKillerCamera() override;
    void OnPlayerDied(CharacterMotor* sender);

private:
    void FindCameras();
    bool ActiveCameraOpened() const;
    void UseFirstPerson();
    void UseThirdPerson();
    void DisableVehicleCameras();
    void EnableCameraFor(IVehicle& vehicle);
    // The panel of the kind, through the game window when there is one.
    void EnterVehicleControls(VehicleType kind, bool asPassenger);
    void EnterPlayerControls();
    void TellSniperMode();

    engine::Ref<CharacterMotor> subscribedPlayer_;
};

}  // namespace game
