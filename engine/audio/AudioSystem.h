#pragma once
// The sound of one world: mixes every playing source into stereo once per frame. Headless the
// output is silent, but sounds still advance in time (so IsPlaying ends when a clip would have
// ended); with a window the mix goes to the SDL audio device.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class AudioSource;

// Where mixed sound goes.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Frames waiting to be played (0 for the silent output).
    virtual int QueuedFrames() const = 0;
    virtual void Queue(const std::vector<float>& interleavedStereo) = 0;
    virtual bool IsSilent() const = 0;
};

class AudioSystem : public WorldSystem {
public:
    static constexpr int kSampleRate = 44100;
    // The loudest the mix may get, and how fast it comes back after the limiter caught a peak.
    static constexpr float kLimiterCeiling = 0.95f;
    static constexpr float kLimiterRelease = 0.25f;  // seconds

    AudioSystem();
    ~AudioSystem() override;
    // Plays through the sound device; stays silent (with a log line) when there is none.
    bool UseDeviceOutput();
    void UseSilentOutput();
    bool IsSilent() const;

    // Voices of sources.
    void Start(AudioSource& source, std::shared_ptr<AudioClip> clip, bool oneShot,
               float volumeScale);
    void StopAll(const AudioSource& source);
    void StopMain(const AudioSource& source);
    void SetPaused(const AudioSource& source, bool paused);
    bool IsPlaying(const AudioSource& source) const;
    float MainTime(const AudioSource& source) const;
    int VoiceCount() const { return static_cast<int>(voices_.size()); }
    // The loudest sample of the last mix (tests hear with it).
    float LastPeak() const { return lastPeak_; }
    // The limiter's gain now (1: nothing held back).
    float LimiterGain() const { return limiterGain_; }
    // Silent output normally only advances time; set this to mix anyway (tests listen in).
    bool mixWhenSilent = false;

    // Mixes and advances `frames` frames now (the frame hook does this by itself).
    void Mix(int frames);
    void OnRender() override;
    void OnApplicationPause(bool paused) override { appPaused_ = paused; }

private:
    void Limit(std::vector<float>& interleavedStereo);

    struct Voice {
        Ref<AudioSource> source;
        std::shared_ptr<AudioClip> clip;
        double position = 0;  // in the clip's samples
        bool oneShot = false;
        bool paused = false;
        float volumeScale = 1;
    };
    std::vector<Voice> voices_;
    std::unique_ptr<AudioOutput> output_;
    std::vector<float> mix_;
    double carry_ = 0;
    float lastPeak_ = 0;
    float limiterGain_ = 1;
    bool appPaused_ = false;
};

}  // namespace engine
