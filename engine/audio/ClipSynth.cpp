/*
 * Computes the built-in sound effects from sines, noise and exponential fades. Each clip method
 * passes Render a function of time, which Render samples at a fixed rate, clamps and wraps in an
 * AudioClip. ByName maps a clip name to its method. Noise starts from the same state in every
 * Render, so a clip comes out the same each time it is made.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

constexpr int kRate = 44100;
constexpr float kTau = 6.28318530718f;

// Repeatable noise: the same sounds on every run.
class Noise {
public:
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly; dividing by 2^23 and subtracting 1 gives values
        // from -1 up to just below 1.
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

private:
    unsigned state_ = 22222u;
};

// Calls f once per sample in time order, which the functions with running filter state depend on.
// One second gives 44100 samples.
std::shared_ptr<AudioClip> Render(const char* name, float seconds,
                                  const std::function<float(float t, Noise&)>& f) {
    Noise noise;
    std::vector<float> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = std::clamp(f(static_cast<float>(i) / kRate, noise), -1.0f, 1.0f);
    return AudioClip::Create(name, std::move(s), kRate);
}

// Falls to about 37% after 1/rate seconds, so a rate of 18 takes some 0.056 s.
float Decay(float t, float rate) {
    return std::exp(-t * rate);
}

}  // namespace

std::shared_ptr<AudioClip> ClipSynth::Shot() {
    float low = 0;
    // The filter state is captured by copy and the lambda is mutable, so low carries over between
    // samples but starts at 0 in each new clip.
    return Render("Shot", 0.35f, [low](float t, Noise& n) mutable {
        low += (n.Next() - low) * 0.35f;  // a crack of darker noise
        // The sine's phase is (90 - 60t)t, so the pitch heard is its slope, 90 - 120t: from 90 Hz
        // down to 48 Hz at the end.
        float thump = std::sin(kTau * (90 - 60 * t) * t) * Decay(t, 18);
        return 0.8f * low * Decay(t, 22) + 0.6f * thump;
    });
}

std::shared_ptr<AudioClip> ClipSynth::Explosion() {
    float low = 0, lower = 0;
    return Render("Explosion", 1.6f, [low, lower](float t, Noise& n) mutable {
        low += (n.Next() - low) * 0.08f;
        // A second filter behind the first leaves only the deepest noise, which is why it gets a
        // larger factor below.
        lower += (low - lower) * 0.05f;
        float rumble = std::sin(kTau * 42 * t) * Decay(t, 3);
        // Fades in over the first 0.005 s so that the sound does not begin with a click.
        float attack = std::min(1.0f, t * 200);
        return attack * (2.2f * low * Decay(t, 3.5f) + 4.0f * lower * Decay(t, 2) + 0.35f * rumble);
    });
}

std::shared_ptr<AudioClip> ClipSynth::Pickup() {
    return Render("Pickup", 0.3f, [](float t, Noise&) {
        // Both notes complete whole cycles by 0.1 s, 66 and 99, so the wave is at zero when the
        // pitch changes and the fade restarts.
        float f = t < 0.1f ? 660.0f : 990.0f;
        return 0.45f * std::sin(kTau * f * t) * Decay(t < 0.1f ? t : t - 0.1f, 12);
    });
}

std::shared_ptr<AudioClip> ClipSynth::EngineHum() {
    // Whole cycles of every partial in one second, so the loop has no seam.
    return Render("EngineHum", 1.0f, [](float t, Noise&) {
        float wobble = 0.15f * std::sin(kTau * 6 * t);
        float v = 0;
        for (int k = 1; k <= 6; ++k)
            v += std::sin(kTau * 55.0f * k * t + wobble * k) / static_cast<float>(k);
        // The partials' levels add up to at most 2.45, so 0.3 keeps the sum under 0.74 and the
        // clamp never bends the wave.
        return 0.3f * v;
    });
}

std::shared_ptr<AudioClip> ClipSynth::Click() {
    return Render("Click", 0.04f, [](float t, Noise& n) {
        // The fade is down to about 0.002 at 0.04 s, so the short clip ends without an audible
        // cut.
        return 0.6f * (0.5f * n.Next() + std::sin(kTau * 2400 * t)) * Decay(t, 160);
    });
}

std::shared_ptr<AudioClip> ClipSynth::Hit() {
    return Render("Hit", 0.2f, [](float t, Noise& n) {
        // The pitch heard is 160 - 600t, falling from 160 Hz to 40 Hz over the clip.
        return 0.7f * (std::sin(kTau * (160 - 300 * t) * t) + 0.4f * n.Next()) * Decay(t, 25);
    });
}

std::shared_ptr<AudioClip> ClipSynth::Coin() {
    return Render("Coin", 0.35f, [](float t, Noise&) {
        float f = t < 0.08f ? 988.0f : 1319.0f;
        // One fade runs across both notes, unlike Pickup, so the second does not strike anew.
        return 0.35f * (std::sin(kTau * f * t) + 0.3f * std::sin(kTau * 2 * f * t)) * Decay(t, 8);
    });
}

std::shared_ptr<AudioClip> ClipSynth::Jump() {
    return Render("Jump", 0.25f, [](float t, Noise&) {
        // Multiplied by t again below, this makes the pitch heard 220 + 1800t, rising to 670 Hz at
        // the end.
        float f = 220 + 900 * t;
        return 0.4f * std::sin(kTau * f * t) * Decay(t, 9);
    });
}

// Names match exactly, and each call renders a new clip; sharing comes from the cache behind
// AudioClip::Find. A new sound needs a line here to be found by name.
std::shared_ptr<AudioClip> ClipSynth::ByName(const std::string& name) {
    if (name == "Shot") return Shot();
    if (name == "Explosion") return Explosion();
    if (name == "Pickup") return Pickup();
    if (name == "EngineHum") return EngineHum();
    if (name == "Click") return Click();
    if (name == "Hit") return Hit();
    if (name == "Coin") return Coin();
    if (name == "Jump") return Jump();
    return nullptr;
}

}  // namespace engine
