#pragma once
// The car sound packs: one pack of engine, tyre and crash sounds per family of car, and the hit
// sounds by strength. One instance lives across scenes; cars ask it for their clips.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Enums.h"
#include "engine/core/Instance.h"
#include "engine/core/TypeRegistry.h"

namespace game {

TR_ENUM(CarSoundFamily, int, Classic = 0, Muscle = 1, SportsCar = 2, Truck = 3)
TR_ENUM(SoundID, int, EngineStart = 0, EngineIdle = 1, Acceleration = 2, StableMaxSpeed = 3,
        Deceleration = 4, Drift = 5, Brake = 6, Explosion = 7, Hit = 8)

using ClipRef = engine::AssetRef<engine::AudioClip>;

struct SoundsPack {
    TR_RECORD(SoundsPack)
    ClipRef engineStart;
    ClipRef endineIdle;
    ClipRef acceleration;
    ClipRef stableMaxSpeedSound;
    ClipRef deceleration;
    ClipRef drift;
    ClipRef brake;
    ClipRef explosion;

    static void Reflect(engine::RecordBuilder<SoundsPack>& r) {
        r.Field("engineStart", &SoundsPack::engineStart)
            .Field("endineIdle", &SoundsPack::endineIdle)
            .Field("acceleration", &SoundsPack::acceleration)
            .Field("stableMaxSpeedSound", &SoundsPack::stableMaxSpeedSound)
            .Field("deceleration", &SoundsPack::deceleration)
            .Field("drift", &SoundsPack::drift)
            .Field("brake", &SoundsPack::brake)
            .Field("explosion", &SoundsPack::explosion);
    }
};

class AudioContainer : public engine::Component {
    TR_COMPONENT(AudioContainer, engine::Component)
public:
    static inline engine::Instance<AudioContainer> instance;

    SoundsPack ClassicSoundsPack;
    SoundsPack MuscleSoundsPack;
    SoundsPack SportsCarSoundsPack;
    SoundsPack TruckSoundsPack;
    std::vector<ClipRef> HitSounds;  // by hit strength

    static void Reflect(engine::TypeBuilder<AudioContainer>& t);

    void OnCreate() override;
    void OnDestroy() override;

    // None for a family or sound outside the packs, or a hit strength without a clip.
    const ClipRef* GetAudioClip(CarSoundFamily family, SoundID soundID, int gradation = 0) const;

private:
    const SoundsPack* Pack(CarSoundFamily family) const;
};

}  // namespace game
