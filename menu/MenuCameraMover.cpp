/*
 * Moves its own transform to a requested pose over a set time: MoveTo records both ends, and
 * Update advances between them.
 */
#include "menu/MenuCameraMover.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

TR_REGISTER_COMPONENT(MenuCameraMover)

void MenuCameraMover::MoveTo(const engine::Vec3& position, const engine::Quat& rotation) {
    engine::Transform& t = GetTransform();
    // Also keeps a zero duration away from the division in Update.
    if (seconds <= 0 || !IsActiveAndEnabled()) {
        t.SetPositionAndRotation(position, rotation);
        moving_ = false;
        return;
    }
    // Starting from the present pose lets a new call redirect a glide midway without a jump.
    fromPosition_ = t.Position();
    fromRotation_ = t.Rotation();
    toPosition_ = position;
    toRotation_ = rotation;
    elapsed_ = 0;
    moving_ = true;
}

void MenuCameraMover::Update() {
    if (!moving_) return;
    elapsed_ += engine::Time::DeltaTime();
    float k = std::clamp(elapsed_ / seconds, 0.0f, 1.0f);
    // Slow at both ends: after 0.1 of 0.4 seconds k is 0.25 and eased about 0.16.
    float eased = k * k * (3 - 2 * k);
    GetTransform().SetPositionAndRotation(engine::Vec3::Lerp(fromPosition_, toPosition_, eased),
                                          engine::Quat::Slerp(fromRotation_, toRotation_, eased));
    if (k >= 1) moving_ = false;
}

}  // namespace game
