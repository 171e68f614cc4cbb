/*
 * Connects source and listener components to the world's AudioSystem. A source holds only
 * settings; its playing sounds are voices in the system, which reads pitch, loop and EffectiveGain
 * back from the source at each mix, so changes are heard without a restart. The active listener
 * gives the ear position for the distance fade.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/ActiveComponents.h"
#include "engine/core/World.h"

namespace engine {

TR_REGISTER_COMPONENT(AudioSource)
TR_REGISTER_COMPONENT(AudioListener)

namespace {
// Can be null, so every caller checks the result before using it.
AudioSystem* SystemOf(const Component& c) {
    return c.GetWorld().System<AudioSystem>();
}
}  // namespace

void AudioSource::Play() {
    AudioSystem* audio = SystemOf(*this);
    if (!audio) return;
    // Dropping the old main voice first keeps a source to one main voice, which MainTime relies
    // on.
    audio->StopMain(*this);
    if (auto c = clip.Shared()) audio->Start(*this, c, false, 1);
}

void AudioSource::Stop() {
    if (AudioSystem* audio = SystemOf(*this)) audio->StopAll(*this);
}

void AudioSource::Pause() {
    if (AudioSystem* audio = SystemOf(*this)) audio->SetPaused(*this, true);
}

void AudioSource::UnPause() {
    if (AudioSystem* audio = SystemOf(*this)) audio->SetPaused(*this, false);
}

bool AudioSource::IsPlaying() const {
    AudioSystem* audio = SystemOf(*this);
    return audio && audio->IsPlaying(*this);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    AudioSystem* audio = SystemOf(*this);
    // The null check also covers the overload by name, which passes on whatever Find returned.
    if (!audio || !oneShot || !IsActiveAndEnabled()) return;
    audio->Start(*this, std::move(oneShot), true, volumeScale);
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    PlayOneShot(AudioClip::Find(clipName), volumeScale);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) {
    if (AudioSystem* audio = SystemOf(*this)) audio->StopMain(*this);
    // The name must be read before c is moved into the reference on the next line.
    std::string n = c ? c->name : std::string();
    clip = AssetRef<AudioClip>(std::move(c), n);
}

void AudioSource::SetClip(const std::string& name) {
    SetClip(AudioClip::Find(name));
}

float AudioSource::Time() const {
    AudioSystem* audio = SystemOf(*this);
    return audio ? audio->MainTime(*this) : 0.0f;
}

float AudioSource::DistanceGain(float d) const {
    float lo = std::max(minDistance, 1e-3f);
    // Keeps the upper bound from falling below the lower one, as std::clamp requires, even if
    // maxDistance is set under minDistance.
    float hi = std::max(maxDistance, lo + 1e-3f);
    // With distances 1 and 500, linear gives 0.5 at 250.5 and 0 from 500 on. The other mode gives
    // 0.25 at 4 and levels off at 0.002 instead of reaching silence.
    if (rolloffMode == AudioRolloff::Linear)
        return 1 - std::clamp((d - lo) / (hi - lo), 0.0f, 1.0f);
    return lo / std::clamp(d, lo, hi);
}

float AudioSource::EffectiveGain() const {
    if (mute) return 0;
    float g = std::max(volume, 0.0f) * AudioListener::volume;
    if (spatialBlend > 0) {
        AudioListener* listener = AudioListener::Active();
        // Without a listener the ear is at the world origin.
        Vec3 ear = listener ? listener->GetTransform().Position() : Vec3{};
        float d = Vec3::Distance(ear, GetTransform().Position());
        float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
        // Mixes the unfaded 2D level with the faded one: a blend of 0.5 and a distance gain of
        // 0.25 give 0.625.
        g *= (1 - blend) + blend * DistanceGain(d);
    }
    return g;
}

void AudioSource::OnEnable() {
    // Runs on each enable, not just the first.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioListener::OnEnable() {
    // Forgets the old position, so a move made while disabled does not show up as a burst of
    // speed.
    hasLast_ = false;
    velocity_ = {};
    ActiveComponents<AudioListener>::Add(this);
}

void AudioListener::OnDisable() {
    ActiveComponents<AudioListener>::Remove(this);
}

void AudioListener::FixedUpdate() {
    Vec3 p = GetTransform().Position();
    float step = static_cast<float>(GetWorld().GetTime().fixedDeltaTime);
    // The first step after enabling only stores a position. Later, 0.1 units in a 0.02 s step give
    // a speed of 5.
    if (hasLast_ && step > 0) velocity_ = (p - lastPosition_) / step;
    lastPosition_ = p;
    hasLast_ = true;
}

AudioListener* AudioListener::Active() {
    World* w = World::Current();
    if (!w) return nullptr;
    return ActiveComponents<AudioListener>::Find(*w, [](AudioListener&) { return true; });
}

}  // namespace engine
