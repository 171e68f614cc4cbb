/*
 * Keeps one set of car sounds alive for the whole game and hands out pointers to single clips.
 * OnCreate decides which component becomes the shared instance, and OnDestroy gives that place up.
 * GetAudioClip is the way in: hits are looked up by strength alone, while other sounds go through
 * Pack to find the family's set first.
 */
#include "vehicles/AudioContainer.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

TR_REGISTER_COMPONENT(AudioContainer)

void AudioContainer::Reflect(engine::TypeBuilder<AudioContainer>& t) {
    t.Field("ClassicSoundsPack", &AudioContainer::ClassicSoundsPack)
        .Field("MuscleSoundsPack", &AudioContainer::MuscleSoundsPack)
        .Field("SportsCarSoundsPack", &AudioContainer::SportsCarSoundsPack)
        .Field("TruckSoundsPack", &AudioContainer::TruckSoundsPack)
        .Field("HitSounds", &AudioContainer::HitSounds);
}

void AudioContainer::OnCreate() {
    // The menu scene's container serves every later scene; a second one is a leftover.
    if (instance && instance.Get() != this) {
        GetWorld().Destroy(&GetEntity());
        return;
    }
    instance = this;
    GetEntity().KeepAcrossScenes();
}

void AudioContainer::OnDestroy() {
    // A duplicate destroyed from OnCreate also ends here, and the check keeps it from clearing the
    // instance that stays.
    if (instance.Get() == this) instance = nullptr;
}

const SoundsPack* AudioContainer::Pack(CarSoundFamily family) const {
    switch (family) {
        case CarSoundFamily::Classic:
            return &ClassicSoundsPack;
        case CarSoundFamily::Muscle:
            return &MuscleSoundsPack;
        case CarSoundFamily::SportsCar:
            return &SportsCarSoundsPack;
        case CarSoundFamily::Truck:
            return &TruckSoundsPack;
    }
    // Reached when a number outside the enum was cast to a family; GetAudioClip passes the null
    // on.
    return nullptr;
}

const ClipRef* AudioContainer::GetAudioClip(CarSoundFamily family, SoundID soundID,
                                            int gradation) const {
    // Hits come first because they ignore the family. With three clips, gradations 0 to 2 give a
    // clip and 3 or -1 gives null.
    if (soundID == SoundID::Hit) {
        if (gradation < 0 || gradation >= static_cast<int>(HitSounds.size())) return nullptr;
        return &HitSounds[gradation];
    }
    const SoundsPack* pack = Pack(family);
    if (!pack) return nullptr;
    switch (soundID) {
        case SoundID::EngineStart:
            return &pack->engineStart;
        case SoundID::EngineIdle:
            return &pack->endineIdle;
        case SoundID::Acceleration:
            return &pack->acceleration;
        case SoundID::StableMaxSpeed:
            return &pack->stableMaxSpeedSound;
        case SoundID::Deceleration:
            return &pack->deceleration;
        case SoundID::Drift:
            return &pack->drift;
        case SoundID::Brake:
            return &pack->brake;
        case SoundID::Explosion:
            return &pack->explosion;
        // Already answered above; the case is listed so that the switch names every sound.
        case SoundID::Hit:
            break;
    }
    return nullptr;
}

}  // namespace game
