#pragma once
// The camera of cars and motorbikes: it rides behind and above the car, looks where the car
// goes (or back), draws back as the car speeds up, and offers a first-person view from a pivot
// inside the car.
#include "character/BaseCamera.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Routine.h"
#include "engine/math/Vec.h"
#include "vehicles/VehicleInfo.h"

namespace engine {
class Rigidbody;
class Transform;
class WheeledVehicle;
}  // namespace engine

namespace game {

class CarCamera : public BaseCamera {
    TR_COMPONENT(CarCamera, BaseCamera)
public:
    static constexpr float kLookFollow = 0.1f;
    static constexpr float kFrameFollow = 0.05f;
    static constexpr float kNearClipPlane = 0.3f;
    static constexpr float kFieldOfView = 60;

    CarCamParams camParams;
    float xInputAxis = 0;
    float yInputAxis = 1;  // -1 looks back
    engine::Ref<engine::Transform> tr;
    engine::Ref<engine::WheeledVehicle> vp;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Rigidbody> targetBody;
    float xInput = 0, yInput = 0;
    engine::Vec3 lookDir{0, 0, 1};
    float smoothYRot = 0;
    engine::Ref<engine::Transform> lookObj;
    engine::Vec3 forwardLook{0, 0, 1}, upLook{0, 1, 0}, targetForward, targetUp;
    bool stayFlat = false;
    engine::LayerMask castMask;
    engine::Ref<engine::WheeledVehicle> targetVP;
    engine::Ref<engine::Transform> fpsTargetPivot;  // set while in first-person view

    static void Reflect(engine::TypeBuilder<CarCamera>& t);

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void SetTarget(engine::Transform* newTarget) override;
    void Enable() override;
    void Disable() override;
    void Initialize();
    void EnterBackViewMode() { yInputAxis = -1; }
    void OutFromBackViewMode() { yInputAxis = 1; }
    bool IsInBackViewMode() const { return yInputAxis == -1; }
    void SetInput(float x, float y) {
        xInput = x;
        yInput = y;
    }
    void EnterFPSMode();
    bool InFPSMode() const { return fpsTargetPivot.Get() != nullptr; }
    // Where the follow view puts the camera behind a car going at `speed`.
    float FollowDistance(float speed) const;

private:
    engine::Routine TakeOwnTransform();
};

}  // namespace game
