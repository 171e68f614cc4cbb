/*
 * Turns the frame-to-frame motion of the transform into one-shot clips. Start takes the first
 * position, then each Update measures the step since the last one, splits it into vertical speed
 * and level distance, and lets OnGround pick the branch. The distance walked, the time in the air
 * and the previous ground state carry over between frames.
 */
#include "character/CharacterSounds.h"

#include <cmath>

#include "character/CharacterMotor.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

TR_REGISTER_COMPONENT(CharacterSounds)

void CharacterSounds::Reflect(engine::TypeBuilder<CharacterSounds>& t) {
    t.Field("source", &CharacterSounds::source);
}

void CharacterSounds::Start() {
    if (!source) source = GetEntity().GetComponent<engine::AudioSource>();
    last_ = GetTransform().Position();
}

bool CharacterSounds::OnGround(const CharacterMotor& motor, float verticalSpeed) const {
    if (motor.IsMine()) return motor.IsGrounded();
    // A copy follows its owner's stream: level motion is motion on the ground.
    return std::abs(verticalSpeed) < 0.5f;
}

void CharacterSounds::Play(const char* clip) {
    if (engine::AudioSource* s = source.Get()) s->PlayOneShot(clip);
}

void CharacterSounds::Update() {
    float dt = engine::Time::DeltaTime();
    engine::Vec3 now = GetTransform().Position();
    engine::Vec3 moved = now - last_;
    last_ = now;
    auto* motor = GetEntity().GetComponent<CharacterMotor>();
    if (!motor || dt <= 0) return;
    // Riding or dead counts as standing: last_ has already moved on, so getting out or reviving
    // starts with no leftover stride and no thud.
    if (motor->isInCar || !motor->IsAlive()) {
        walked_ = 0;
        wasOnGround_ = true;
        airborne_ = 0;
        return;
    }
    float vertical = moved.y / dt;
    bool onGround = OnGround(*motor, vertical);
    if (onGround) {
        if (!wasOnGround_ && airborne_ >= kLandingFall) Play("Land");
        airborne_ = 0;
        float level = std::sqrt(moved.x * moved.x + moved.z * moved.z);
        // A teleport or a respawn is no stride.
        if (level / dt >= kRunningSpeed && level < kStride) {
            walked_ += level;
            // The remainder carries over: 1.7 m walked plus 0.3 m plays a step and leaves 0.2 m.
            // As level is under one stride, one subtraction is enough.
            if (walked_ >= kStride) {
                walked_ -= kStride;
                Play(steps_ % 2 == 0 ? "Footstep1" : "Footstep2");
                ++steps_;
            }
        }
    } else {
        if (wasOnGround_ && vertical > 1.0f) Play("Jump");
        airborne_ += dt;
    }
    wasOnGround_ = onGround;
}

}  // namespace game
