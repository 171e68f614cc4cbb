#pragma once
// A rideable horse: it walks on a character-controller capsule, the rider's throttle moves it
// forward or back, steering turns it a fixed angle per frame, and it runs or stands in its
// animation by how far it actually moved.
#include "engine/core/Object.h"
#include "engine/math/Vec.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleInfo.h"

namespace engine {
class Animator;
class CharacterController;
}  // namespace engine

namespace game {

class HorseController : public Vehicle {
    TR_COMPONENT(HorseController, Vehicle)
public:
    static constexpr float kSpeedFactor = 70;
    static constexpr float kRunningSpeed = 0.03f;  // below this it shows standing
    static constexpr float kDieFade = 0.1f;
    static constexpr float kDieSeconds = 1.7f;

    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<engine::Animator> animator;
    float accel = 0;  // -1..1
    float steer = 0;  // -1..1
    CarCamParams camFollowSettings;
    float maxSpeed = 11;            // units per second at full throttle
    float maxRotationSpeed = 2.1f;  // degrees per frame at full steering
    float currentSpeed = 0;         // 70 x the squared distance moved in the last frame
    engine::Vec3 prevPos;

    static void Reflect(engine::TypeBuilder<HorseController>& t);

    void OnCreate() override;
    void Start() override;
    void Update() override;

    virtual void Move();
    void SetAccel(float a) { accel = a; }
    void SetSteer(float s) { steer = s; }

protected:
    engine::Routine OnPlayerLeaveMeRoutine() override;
    engine::Routine CrashRoutine() override;
    void SetMoveK(float value);
};

}  // namespace game
