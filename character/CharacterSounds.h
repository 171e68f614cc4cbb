#pragma once
// The character's own noises where it stands: a footstep every stride while it runs on the
// ground (left and right foot in turn), a whoosh when it leaves the ground upwards and a thud
// when it lands after a real fall. It hears the motion of the character's transform, so the
// copies of other players step as loudly as the local one.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"

namespace engine {
class AudioSource;
}

namespace game {

class CharacterMotor;

class CharacterSounds : public engine::Component {
    TR_COMPONENT(CharacterSounds, engine::Component)
public:
    static constexpr float kStride = 1.8f;        // metres between two footsteps
    static constexpr float kRunningSpeed = 1.0f;  // m/s on the ground before steps sound
    static constexpr float kLandingFall = 0.35f;  // seconds in the air before landing thuds

    engine::Ref<engine::AudioSource> source;  // none: the character's own

    static void Reflect(engine::TypeBuilder<CharacterSounds>& t);

    void Start() override;
    void Update() override;

    int StepsPlayed() const { return steps_; }

private:
    bool OnGround(const CharacterMotor& motor, float verticalSpeed) const;
    void Play(const char* clip);

    engine::Vec3 last_;
    float walked_ = 0;
    float airborne_ = 0;
    bool wasOnGround_ = true;
    int steps_ = 0;
};

}  // namespace game
