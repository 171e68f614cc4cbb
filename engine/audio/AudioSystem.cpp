/*
 * Keeps a list of voices, resamples and pans them into one stereo buffer per frame, limits the sum
 * and hands it to an output. Sources add, pause and drop voices between mixes; OnRender then
 * decides how many frames are due and calls Mix, which advances the positions and removes finished
 * voices. The output is either a silent one, where frames follow elapsed time, or an SDL device,
 * where they follow how much is still queued. Limiter gain and voice positions carry over from one
 * mix to the next.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace engine {

namespace {

RegisterWorldSystem<AudioSystem> audioSystemRegistration(900);

// How much sound is kept queued ahead of the device, in seconds: enough to ride over a slow
// frame, little enough that a shot is heard when it is fired.
constexpr double kQueueAhead = 0.07;
// Bounds the work after a long stall: 0.25 s at 44100 Hz is at most 11025 frames in one go.
constexpr double kMaxMixPerFrame = 0.25;

class SilentOutput : public AudioOutput {
public:
    int QueuedFrames() const override { return 0; }
    void Queue(const std::vector<float>&) override {}
    bool IsSilent() const override { return true; }
};

// Owns the opened device and one initialisation of SDL's audio subsystem, so it must be built
// after both have succeeded.
class DeviceOutput : public AudioOutput {
public:
    explicit DeviceOutput(SDL_AudioDeviceID device) : device_(device) {
        // SDL opens devices paused; without this the queue would fill and not drain.
        SDL_PauseAudioDevice(device_, 0);
    }
    ~DeviceOutput() override {
        // The device has to be closed before the subsystem it belongs to is released.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    int QueuedFrames() const override {
        // SDL reports bytes, and a stereo float frame takes 8, so 8000 queued bytes are 1000
        // frames.
        return static_cast<int>(SDL_GetQueuedAudioSize(device_) / (2 * sizeof(float)));
    }
    void Queue(const std::vector<float>& stereo) override {
        if (!stereo.empty())
            SDL_QueueAudio(device_, stereo.data(),
                           static_cast<Uint32>(stereo.size() * sizeof(float)));
    }
    bool IsSilent() const override { return false; }

private:
    SDL_AudioDeviceID device_;
};

}  // namespace

// Starting with a silent output keeps output_ non-null, which the other methods rely on without
// checking.
AudioSystem::AudioSystem() : output_(std::make_unique<SilentOutput>()) {}
AudioSystem::~AudioSystem() = default;

namespace {
// Whether any sound server or card is there; asking the sound library without one only fills
// the console with its complaints.
bool SoundHardwareLikely() {
    struct stat st {};
    if (stat("/dev/snd", &st) == 0) return true;
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        std::string dir = runtime;
        if (stat((dir + "/pulse/native").c_str(), &st) == 0 ||
            stat((dir + "/pipewire-0").c_str(), &st) == 0)
            return true;
    }
    return false;
}
}  // namespace

bool AudioSystem::UseDeviceOutput() {
    if (!SoundHardwareLikely()) {
        Log::Info("No sound device; playing silently");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("No sound device (") + SDL_GetError() + "); playing silently");
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    // Allowing no changes (the last 0) makes SDL convert to the device's own format, so the mixer
    // can count on stereo floats at kSampleRate and `have` needs no look.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device) {
        Log::Info(std::string("No sound device (") + SDL_GetError() + "); playing silently");
        // Balances the initialisation above; once the device is open, DeviceOutput's destructor
        // does this instead.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    output_ = std::make_unique<DeviceOutput>(device);
    return true;
}

void AudioSystem::UseSilentOutput() {
    output_ = std::make_unique<SilentOutput>();
}

bool AudioSystem::IsSilent() const {
    return output_->IsSilent();
}

void AudioSystem::Start(AudioSource& source, std::shared_ptr<AudioClip> clip, bool oneShot,
                        float volumeScale) {
    // Mix indexes samples and wraps by their count, so an empty clip must not become a voice.
    if (!clip || clip->samples.empty()) return;
    Voice v;
    v.source = &source;
    v.clip = std::move(clip);
    v.oneShot = oneShot;
    v.volumeScale = volumeScale;
    // Adds a voice without ending earlier ones; a caller restarting its clip has to call StopMain
    // first.
    voices_.push_back(std::move(v));
}

void AudioSystem::StopAll(const AudioSource& source) {
    std::erase_if(voices_, [&](const Voice& v) { return v.source.Get() == &source; });
}

void AudioSystem::StopMain(const AudioSource& source) {
    std::erase_if(voices_, [&](const Voice& v) { return v.source.Get() == &source && !v.oneShot; });
}

void AudioSystem::SetPaused(const AudioSource& source, bool paused) {
    // Marks one-shots too, but just the voices present now: one started later begins unpaused.
    for (auto& v : voices_)
        if (v.source.Get() == &source) v.paused = paused;
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.source.Get() == &source && !v.paused; });
}

float AudioSystem::MainTime(const AudioSource& source) const {
    for (const auto& v : voices_)
        if (v.source.Get() == &source && !v.oneShot)
            return static_cast<float>(v.position / v.clip->sampleRate);
    return 0;
}

void AudioSystem::Mix(int frames) {
    // The active listener is looked up in the current world, so this world must be current first.
    World::Scope scope(GetWorld());
    mix_.assign(static_cast<size_t>(std::max(frames, 0)) * 2, 0.0f);
    AudioListener* listener = AudioListener::Active();
    Vec3 ear = listener ? listener->GetTransform().Position() : Vec3{};
    Vec3 earRight = listener ? listener->GetTransform().Right() : Vec3::Right();
    for (auto& v : voices_) {
        AudioSource* s = v.source.Get();
        if (!s || v.paused) continue;
        const auto& samples = v.clip->samples;
        // Clip samples per output frame: a 22050 Hz clip at pitch 1 steps by 0.5. The floor keeps
        // a zero or negative pitch moving forward, so the position cannot go below 0.
        double step =
            std::max(0.01f, s->pitch) * static_cast<double>(v.clip->sampleRate) / kSampleRate;
        float gain = s->EffectiveGain() * v.volumeScale;
        // Equal-power pan by where the source is beside the listener.
        float pan = 0;
        if (s->spatialBlend > 0) {
            Vec3 to = s->GetTransform().Position() - ear;
            float d = to.Magnitude();
            // Too close to the ear there is no usable direction, and dividing by d could divide by
            // zero; the sound stays centred.
            if (d > 1e-3f)
                pan = Vec3::Dot(to / d, earRight) * std::clamp(s->spatialBlend, 0.0f, 1.0f);
        }
        // Maps pan -1..1 to 0..90 degrees. At pan 0 both factors are 0.707 * 1.414 = 1, so a
        // centred sound keeps its gain; at pan 1 left is 0 and right 1.414.
        float angle = (pan + 1) * 0.25f * 3.14159265f;
        float left = gain * std::cos(angle) * 1.41421356f,
              right = gain * std::sin(angle) * 1.41421356f;
        bool loops = s->loop && !v.oneShot;
        size_t n = samples.size();
        if (output_->IsSilent() && !mixWhenSilent) {
            // Nobody hears it: only time moves on.
            v.position += step * frames;
            if (loops && v.position >= static_cast<double>(n))
                v.position = std::fmod(v.position, static_cast<double>(n));
            continue;
        }
        for (int f = 0; f < frames; ++f) {
            if (v.position >= static_cast<double>(n)) {
                if (!loops) break;
                // fmod rather than one subtraction, because a large step can pass the end of a
                // short clip more than once.
                v.position = std::fmod(v.position, static_cast<double>(n));
            }
            size_t i = static_cast<size_t>(v.position);
            float frac = static_cast<float>(v.position - static_cast<double>(i));
            // The last sample blends towards the first when looping, which avoids a click at the
            // seam, and otherwise towards itself, which keeps the index in range.
            float a = samples[i], b = samples[(i + 1 < n) ? i + 1 : (loops ? 0 : i)];
            float value = a + (b - a) * frac;
            mix_[static_cast<size_t>(f) * 2] += value * left;
            mix_[static_cast<size_t>(f) * 2 + 1] += value * right;
            v.position += step;
        }
    }
    // Finished one-shots and clips leave; looping clips stay.
    std::erase_if(voices_, [](const Voice& v) {
        AudioSource* s = v.source.Get();
        if (!s) return true;
        bool loops = s->loop && !v.oneShot;
        return !loops && v.position >= static_cast<double>(v.clip->samples.size());
    });
    Limit(mix_);
    output_->Queue(mix_);
}

// A peak limiter on the sum: a pile-up of explosions is turned down at once to the ceiling and
// the level comes back smoothly, while a mix below the ceiling passes untouched (no distortion
// of the everyday sounds).
void AudioSystem::Limit(std::vector<float>& interleavedStereo) {
    // Share of the remaining gap closed per frame, about 1/11025; after 0.25 s some 37% of the gap
    // is left.
    const float release = 1.0f - std::exp(-1.0f / (kLimiterRelease * kSampleRate));
    lastPeak_ = 0;
    for (size_t i = 0; i + 1 < interleavedStereo.size(); i += 2) {
        float& left = interleavedStereo[i];
        float& right = interleavedStereo[i + 1];
        float peak = std::max(std::abs(left), std::abs(right));
        // A peak of 1.9 wants a gain of 0.95 / 1.9 = 0.5. Both channels share the gain, so
        // limiting does not shift the stereo position.
        float wanted = peak > kLimiterCeiling ? kLimiterCeiling / peak : 1.0f;
        limiterGain_ =
            wanted < limiterGain_ ? wanted : limiterGain_ + (wanted - limiterGain_) * release;
        left *= limiterGain_;
        right *= limiterGain_;
        lastPeak_ = std::max(lastPeak_, std::max(std::abs(left), std::abs(right)));
    }
}

void AudioSystem::OnRender() {
    double dt = GetWorld().GetTime().unscaledDeltaTime;
    int frames = 0;
    if (output_->IsSilent()) {
        // The fraction of a frame is carried over so that silent time does not drift: 0.0101 s is
        // 445.41 frames, of which 445 are mixed and 0.41 kept.
        carry_ += dt * kSampleRate;
        frames = static_cast<int>(carry_);
        carry_ -= frames;
    } else {
        // Tops the queue up to about 3087 frames; with 2000 still waiting, about 1087 are mixed.
        int wanted = static_cast<int>(kQueueAhead * kSampleRate) - output_->QueuedFrames();
        frames = std::clamp(wanted, 0, static_cast<int>(kMaxMixPerFrame * kSampleRate));
    }
    frames = std::min(frames, static_cast<int>(kMaxMixPerFrame * kSampleRate));
    if (appPaused_) {
        // Mixing zero frames moves no voice on but still clears out those whose source is gone.
        if (!output_->IsSilent()) Mix(0);
        return;
    }
    Mix(frames);
}

}  // namespace engine
