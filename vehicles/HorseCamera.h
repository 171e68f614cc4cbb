#pragma once
// The horse camera: it follows behind the horse at a distance that grows with speed, turning
// with it smoothly; a fixed arena view flies up over the arena instead.
#include <cstdint>

#include "character/BaseCamera.h"
#include "engine/math/Vec.h"
#include "vehicles/VehicleInfo.h"

namespace game {

class HorseController;

class HorseCamera : public BaseCamera {
    TR_COMPONENT(HorseCamera, BaseCamera)
public:
    static constexpr float kHeightDamping = 7;

    engine::Ref<engine::Transform> target;
    CarCamParams camFollowSettings;
    std::uint8_t typeOfCameraView = 0;  // 0 or 1 near follow, 2 fixed arena view
    float initNearDistance = 8;
    float distance = 0;
    float rotationDamping = 5.5f;
    float distanceDamping = 2;
    float wantedDistance = 0;
    float deltaTime = 0;
    engine::Vec3 fixedCarPos;
    float FixTime = 0;
    engine::Ref<HorseController> car;

    static void Reflect(engine::TypeBuilder<HorseCamera>& t);

    void Start() override;
    void LateUpdate() override;

    void SeTarget(engine::Transform* newTarget);
    void SetTarget(engine::Transform* newTarget) override { SeTarget(newTarget); }
    void Enable() override;
    void Disable() override;
    void SetType(std::uint8_t type);
    void updateDistance(float carSpeedCoefficient);

private:
    void NearFollow();
    void FixedArenaView();
};

}  // namespace game
