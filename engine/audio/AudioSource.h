#pragma once
// A sound player on an object: its clip with volume, pitch and looping; 2D, or 3D fading with
// the distance to the listener. One-shots play over it without replacing its clip.
// While its clip or any of its one-shots plays, IsPlaying() is true; Stop() ends both. Play()
// restarts the clip and leaves one-shots alone. Giving it another clip stops the old one.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Enums.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

TR_ENUM(AudioRolloff, int, Logarithmic = 0, Linear)

class AudioSource : public Component {
    TR_COMPONENT(AudioSource, Component)
public:
    AssetRef<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float spatialBlend = 0;  // 0: 2D, 1: fully 3D
    float minDistance = 1;
    float maxDistance = 500;
    AudioRolloff rolloffMode = AudioRolloff::Logarithmic;

    static void Reflect(TypeBuilder<AudioSource>& t) {
        t.Field("clip", &AudioSource::clip)
            .Field("volume", &AudioSource::volume)
            .Field("pitch", &AudioSource::pitch)
            .Field("loop", &AudioSource::loop)
            .Field("playOnAwake", &AudioSource::playOnAwake)
            .Field("mute", &AudioSource::mute)
            .Field("spatialBlend", &AudioSource::spatialBlend)
            .Field("minDistance", &AudioSource::minDistance)
            .Field("maxDistance", &AudioSource::maxDistance)
            .Field("rolloffMode", &AudioSource::rolloffMode);
        t.Method("Play", &AudioSource::Play).Method("Stop", &AudioSource::Stop);
    }

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
    void PlayOneShot(const std::string& clipName, float volumeScale = 1);
    void SetClip(std::shared_ptr<AudioClip> c);
    void SetClip(const std::string& name);
    AudioClip* GetClip() const { return clip.Get(); }
    // Seconds into the clip.
    float Time() const;
    // The loudness the mixer gives it now: volume and distance fade (0 when muted).
    float EffectiveGain() const;
    // The distance fade alone, 0..1.
    float DistanceGain(float distance) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

// Where the player's ears are (usually on the main camera). Its velocity follows its
// movement on every fixed step.
class AudioListener : public Component {
    TR_COMPONENT(AudioListener, Component)
public:
    static inline float volume = 1;  // master volume of every world
    Vec3 Velocity() const { return velocity_; }
    void FixedUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    // The enabled listener on an active object of the current world.
    static AudioListener* Active();

private:
    Vec3 lastPosition_;
    Vec3 velocity_;
    bool hasLast_ = false;
};

}  // namespace engine
