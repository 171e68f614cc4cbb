#pragma once
// An aeroplane: the flight model on the same object flies it from the pilot's stick (roll and
// pitch) and the engine buttons (throttle change); the game caps its speed and relays its gun.
#include "engine/math/Vec.h"
#include "vehicles/Vehicle.h"
#include "weapons/IShootable.h"

namespace engine {
class AeroplaneFlightModel;
}  // namespace engine

namespace game {

class PlaneController : public Vehicle, public IShootable {
    TR_COMPONENT(PlaneController, Vehicle)
public:
    static constexpr float kStartSleepSeconds = 3;
    static constexpr float kAwakeSleepSeconds = 5;
    static constexpr float kLeaveSleepSeconds = 4;

    engine::Ref<engine::AeroplaneFlightModel> aeroplaneMotor;
    engine::Ref<engine::Rigidbody> rb;
    engine::Vec2 delta;   // x rolls, y pitches
    float liftForce = 0;  // throttle change: -1, 0 or 1
    float maxSpeed = 45;

    static void Reflect(engine::TypeBuilder<PlaneController>& t);

    void OnCreate() override;
    void Start() override;
    void FixedUpdate() override;

    void Move(float rollInput, float pitchInput, float yawInput, float throttleInput,
              bool airBrakes);
    void SetDelta(engine::Vec2 d) { delta = d; }
    void SetAccel(float force) { liftForce = force; }
    engine::Transform* CamTarget() const { return &GetTransform(); }

    void ApplyDamageRPC(std::int32_t dmg, std::int32_t fromWhom) override;
    void OnPlayerSitMeRPC(std::int32_t playerViewId) override;
    void EnablePhysics(bool enable) override;

    // IShootable
    void StartShoot(float holdStrength) override;
    void StopShooting() override;
    void PushBulletForRPC(const engine::Vec3& pos, const engine::Vec3& rot,
                          float timeSinceGameStart) override;

protected:
    engine::Routine OnPlayerLeaveMeRoutine() override;
};

}  // namespace game
