#pragma once
// A wheeled vehicle: car, motorbike or rotor car. The owner feeds the wheel kit with the driver's
// inputs and streams the pose (eight small values); every other client switches the kit off,
// moves the car from the stream and fakes the wheels. A fast car runs over other players.
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vec.h"
#include "engine/net/NetworkObserved.h"
#include "engine/physics/PhysicsListeners.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleInfo.h"
#include "weapons/IShootable.h"

namespace engine {
class AudioSource;
class BoxCollider;
class Collider;
class WheeledVehicle;
}  // namespace engine

namespace game {

class CarCloneAssist;

class CarController : public Vehicle,
                      public IShootable,
                      public engine::NetworkObserved,
                      public engine::ICollisionListener {
    TR_COMPONENT(CarController, Vehicle)
public:
    static constexpr float kStartSleepSeconds = 2;
    static constexpr float kAwakeSleepSeconds = 4;
    static constexpr float kLeaveSleepSeconds = 4;
    // What the kit gets while nobody drives: the car holds still.
    static constexpr float kParkedEbrake = 0.8f;
    static constexpr float kRunOverSqrSpeed = 4;
    static constexpr float kRunOverDamage = 50;

    CarInfo carInfo;
    CarCamParams camFollowSettings;
    engine::Ref<engine::Transform> HudPivot;
    std::vector<engine::Ref<engine::Transform>> FrontWheelPivots;
    std::vector<engine::Ref<engine::Transform>> BackWheelPivots;
    engine::Ref<engine::WheeledVehicle> vp;
    engine::Ref<CarCloneAssist> carCloneAssist;
    float accel = 0, steer = 0, brake = 0;
    float ebrake = 0;
    engine::Vec3 resPos;
    engine::Vec3 resRot;
    engine::Ref<engine::BoxCollider> underCollider;
    engine::Ref<engine::AudioSource> engineSound;
    engine::Ref<engine::BoxCollider> mainCollider;

    static void Reflect(engine::TypeBuilder<CarController>& t);

    void OnCreate() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // The physics step of the owner: the driver's inputs, or held still.
    void MoveCar();
    void EnablePhysics(bool enable) override;
    void OnPlayerSitMeRPC(std::int32_t playerViewId) override;

    // IShootable
    void StartShoot(float holdStrength) override;
    void StopShooting() override;
    void PushBulletForRPC(const engine::Vec3& pos, const engine::Vec3& rot,
                          float timeSinceGameStart) override;
    void StartShootRPC();
    void StopShootRPC();
    void PushBulletRPC(engine::Vec3 pos, engine::Vec3 rot, float timeSinceGameStart);

    // The state stream.
    void OnNetworkWrite(netservice::StreamWriter& stream) override;
    void OnNetworkRead(netservice::StreamReader& stream, double sendTime) override;
    // The speed the stream carries: the kit's squared speed, 0 while braking without throttle.
    std::uint8_t StreamedSpeed() const;

    void OnCollisionEnter(const engine::Collision& collision) override;
    // The car on its owner hits `other`: another player's character is run over when fast.
    void RunInto(engine::Collider& other);

    // The kit's wheel under a wheel pivot.
    static engine::Component* KitWheelOf(engine::Transform* pivot);

protected:
    engine::Routine OnPlayerLeaveMeRoutine() override;
    void CreateUnderCollider();
    void SetShadow(bool on);
};

// A motorbike drives as a car does; only its kind and its visible rider differ.
class MotoController : public CarController {
    TR_COMPONENT(MotoController, CarController)
public:
    static void Reflect(engine::TypeBuilder<MotoController>&) {}
};

}  // namespace game
