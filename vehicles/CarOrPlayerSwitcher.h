#pragma once
// The scene's switch between walking and a vehicle: it gets the local player in and out and
// chooses which camera on the main camera drives the view (third or first person on foot, the
// sniper zoom of the first-person camera, and the look at the killer after a death).
#include "character/ICarOrPlayerSwitcher.h"
#include "character/IKillerCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class BaseCamera;
class CharacterMotor;
class FPSCamera;
class KillerCamera;
class TPSCamera;

class CarOrPlayerSwitcher : public engine::Component,
                            public ICarOrPlayerSwitcher,
                            public IKillerCamera {
    TR_COMPONENT(CarOrPlayerSwitcher, engine::Component)
public:
    static inline engine::Instance<CarOrPlayerSwitcher> instance;

    engine::Ref<FPSCamera> fpsCam;
    engine::Ref<TPSCamera> tpsCam;
    engine::Ref<KillerCamera> killerCam;
    engine::Ref<BaseCamera> activeCamera;  // none while no camera of this switcher drives
    engine::Ref<BaseCamera> previousCamera;

    static void Reflect(engine::TypeBuilder<CarOrPlayerSwitcher>& t);

    void OnCreate() override;
    void OnDestroy() override;

    void EnterCar() override;
    void GetOutFromCar() override;
    void TottleCameras() override;
    void SwitchCameraToSniperMode() override;
    void ActivateKillercamera(engine::Transform& target) override;
    void DisableKillerCamera() override;

private:
    void FindCameras();
    bool ActiveCameraOpened() const;
    void UseFirstPerson();
    void UseThirdPerson();
};

}  // namespace game
