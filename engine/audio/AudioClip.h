#pragma once
// A sound: mono samples at a sample rate. Named clips come from content/audio/NAME.wav, or are
// synthesised at start-up ("Shot", "Explosion", "Pickup", "EngineHum", "Click", "Hit", "Coin",
// "Jump"), so the game has sounds without any recordings.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1

    float Length() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0;
    }
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                             int sampleRate = 44100);
    // Any WAV that SDL reads, converted to mono float; none with the reason otherwise.
    static std::shared_ptr<AudioClip> FromWav(const std::string& path, const std::string& name,
                                              std::string& error);
    static std::shared_ptr<AudioClip> FromWavBytes(const std::string& bytes,
                                                   const std::string& name, std::string& error);
    static std::shared_ptr<AudioClip> Find(const std::string& name);
};

// The synthesised clips.
class ClipSynth {
public:
    static std::shared_ptr<AudioClip> ByName(const std::string& name);
    static std::shared_ptr<AudioClip> Shot();
    static std::shared_ptr<AudioClip> Explosion();
    static std::shared_ptr<AudioClip> Pickup();
    static std::shared_ptr<AudioClip> EngineHum();  // loops seamlessly
    static std::shared_ptr<AudioClip> Click();
    static std::shared_ptr<AudioClip> Hit();
    static std::shared_ptr<AudioClip> Coin();
    static std::shared_ptr<AudioClip> Jump();
};

}  // namespace engine
