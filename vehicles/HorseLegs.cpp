/*
 * Swings the leg pivots on a sine wave whose strength and pace follow the parent horse's measured
 * movement. The phase runs on even at a stand; the eased amount is what brings the legs to rest,
 * so they straighten gradually instead of snapping.
 */
#include "vehicles/HorseLegs.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "vehicles/HorseController.h"

namespace game {

TR_REGISTER_COMPONENT(HorseLegs)

void HorseLegs::Reflect(engine::TypeBuilder<HorseLegs>& t) {
    t.Field("legs", &HorseLegs::legs)
        .Field("swing", &HorseLegs::swing)
        .Field("strideRate", &HorseLegs::strideRate);
}

void HorseLegs::Start() {
    horse_ = GetEntity().GetComponentInParent<HorseController>();
}

void HorseLegs::LateUpdate() {
    HorseController* horse = horse_.Get();
    if (!horse) return;
    float dt = engine::Time::DeltaTime();
    bool running = horse->currentSpeed >= HorseController::kRunningSpeed;
    // currentSpeed is 70 x the squared step: back to units per second for the pace.
    float speed = dt > 0 ? std::sqrt(horse->currentSpeed / HorseController::kSpeedFactor) / dt : 0;
    // Pace is the share of top speed: 5.5 units per second with maxSpeed 11 gives 0.5. The zero
    // check avoids a division by zero.
    float pace = horse->maxSpeed > 0 ? engine::Math::Clamp01(speed / horse->maxSpeed) : 0;
    amount_ = engine::Math::Lerp(amount_, running ? 1.0f : 0.0f, 8 * dt);
    // The stride never falls below 40% of its rate: with strideRate 9 it advances 3.6 radians per
    // second at pace 0, 6.3 at 0.5 and 9 at 1.
    phase_ += strideRate * (0.4f + 0.6f * pace) * dt;
    for (size_t i = 0; i < legs.size(); ++i) {
        engine::Transform* leg = legs[i].Get();
        if (!leg) continue;
        // Front left with back right, front right with back left.
        float side = (i == 0 || i == 3) ? 1.0f : -1.0f;
        float angle = side * swing * amount_ * std::sin(phase_);
        leg->SetLocalEulerAngles({angle, 0, 0});
    }
}

}  // namespace game
