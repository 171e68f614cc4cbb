#pragma once
// A helicopter with the game's own simple flight: the stick sets forward speed and turn rate, the
// engine buttons the climb or sink speed, and the body tilts forward with speed. The body's
// velocity is set every physics step while its physics is on; with no input it hangs still.
#include "engine/core/Object.h"
#include "engine/math/Vec.h"
#include "vehicles/Vehicle.h"
#include "weapons/IShootable.h"

namespace engine {
class AudioSource;
class Entity;
}  // namespace engine

namespace game {

class RotateObjest;

class HelicopterController : public Vehicle, public IShootable {
    TR_COMPONENT(HelicopterController, Vehicle)
public:
    static constexpr float kStartSleepSeconds = 3;
    static constexpr float kAwakeSleepSeconds = 5;
    static constexpr float kLeaveSleepSeconds = 7;
    static constexpr float kFullTilt = 29;     // degrees at full forward stick
    static constexpr float kTiltRate = 4;      // per second
    static constexpr float kTurnRate = 100;    // degrees per second at full stick
    static constexpr float kFlightSpeed = 12;  // units per second, forward and vertical

    engine::Ref<engine::AudioSource> HelicopterSound;
    engine::Ref<engine::Entity> heliBody;
    engine::Ref<engine::Rigidbody> rb;
    engine::Vec2 delta;   // x turns, y flies forward
    float liftForce = 0;  // -1, 0 or 1
    engine::Ref<RotateObjest> rotor;
    float a = 0;  // forward tilt of the body, degrees

    static void Reflect(engine::TypeBuilder<HelicopterController>& t);

    void OnCreate() override;
    void Start() override;
    void FixedUpdate() override;

    void SetDelta(engine::Vec2 d) { delta = d; }
    void SetLiftForce(float force) { liftForce = force; }
    engine::Transform* CamTarget() const;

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

// Another kind of helicopter vehicle whose gun buttons do nothing.
class HeliController : public Vehicle, public IShootable {
    TR_COMPONENT(HeliController, Vehicle)
public:
    static void Reflect(engine::TypeBuilder<HeliController>&) {}

    void StartShoot(float) override {}
    void StopShooting() override {}
    void PushBulletForRPC(const engine::Vec3&, const engine::Vec3&, float) override {}
};

}  // namespace game
