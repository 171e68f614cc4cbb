#pragma once
// The autopilot's turns at the wheel: on foot it now and then walks to a free vehicle it can
// reach and gets in; at the wheel it drives, flies or rides for a while through the driving
// keys, turning now and then, and gets out again.
#include <functional>

#include "engine/core/Object.h"
#include "engine/math/RandomSource.h"
#include "engine/math/Vec.h"

namespace game {

class CharacterMotor;
class HeldControls;
class Vehicle;

class AutopilotDriving {
public:
    // Vehicles this near are worth the walk.
    static constexpr float kVehicleRange = 45;
    // How long it tries to reach one before it gives up.
    static constexpr float kWalkPatience = 20;
    static constexpr float kClimbSeconds = 2;

    using Steer = std::function<void(const engine::Vec3& point)>;

    // True while the vehicles have the autopilot's hands (walking to one, or at the wheel);
    // then it neither wanders nor hunts.
    bool Step(CharacterMotor& me, HeldControls& controls, engine::RandomSource& random, float dt,
              const Steer& steer);
    // Somebody else took the hands (a death): nothing is held any more.
    void Reset();

    bool AtTheWheel() const { return driving_; }

private:
    bool Drive(CharacterMotor& me, HeldControls& controls, engine::RandomSource& random, float dt);
    void ReleaseKeys(HeldControls& controls);
    Vehicle* NearestFree(CharacterMotor& me) const;

    bool driving_ = false;
    float driveLeft_ = 0;
    float atTheWheelFor_ = 0;
    float turnIn_ = 0;
    float nextVehicleIn_ = 3;  // seconds until it looks for a vehicle again
    float searchIn_ = 0;
    float walkingFor_ = 0;
    engine::Ref<Vehicle> goal_;
};

}  // namespace game
