#pragma once
// The driving controls of cars and motorbikes: the touch buttons of the car panel, or the
// keyboard on a device without touch, turned into the car's four inputs every frame.
#include <vector>

#include "character/ICarInputController.h"
#include "engine/core/Component.h"
#include "engine/core/Enums.h"
#include "engine/core/Instance.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Entity;
}  // namespace engine

namespace game {

class CarController;

TR_ENUM(CarControlType, int, ClassicArrows = 0, GyroscopeControl = 1, VirtJoystick = 2,
        SteeringWheel = 3)

class CarInputController : public engine::Component, public ICarInputController {
    TR_COMPONENT(CarInputController, engine::Component)
public:
    // With neither throttle nor brake the car holds itself back this much.
    static constexpr float kCoastingEbrake = 0.63181f;
    static constexpr float kGyroscopeSteer = 4;

    static inline engine::Instance<CarInputController> instance;

    std::vector<engine::Ref<engine::Entity>> CarControlPanels;
    engine::Ref<engine::Entity> shootBtn;
    CarControlType carControlType = CarControlType::ClassicArrows;
    engine::Ref<CarController> carController;
    float accel = 0, brake = 0, steer = 0, ebrake = 0;
    engine::Ref<engine::Entity> leaveCarBtn;
    engine::Ref<engine::Entity> otherControls;

    static void Reflect(engine::TypeBuilder<CarInputController>& t);

    void OnCreate() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    void EnterPlayerMode() override;
    void EnterCarMode(bool asPassenger) override;
    void OnAccelDown() { accel = 1; }
    void OnAccelUp() { accel = 0; }
    void OnBrakeDown() { brake = 1; }
    void OnBrakeUp() { brake = 0; }
    void OnLeftDown() { steer = -1; }
    void OnLeftUp() { steer = 0; }
    void OnRightDown() { steer = 1; }
    void OnRightUp() { steer = 0; }
    void ShootBtnDown();
    void ShootBtnUp();
    void StopAllActions();
    void UpdateGyroscope();
    void ShowThisCarControlPanel(int) {}

private:
    engine::Routine WaitForCar();
    void TakeLocalCar();
    void CopyIntoCar();
};

}  // namespace game
