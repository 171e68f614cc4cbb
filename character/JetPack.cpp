/*
 * Holds the character's climb while isRunning is set, and plays or stops the flames and engine
 * sound. The two are separate: StartFlight and StopFlight change isRunning and notify the motor,
 * while StartEngine and StopEngine touch only the effects.
 */
#include "character/JetPack.h"

#include "character/CharacterMotor.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Entity.h"
#include "engine/render/ParticleSystem.h"

namespace game {

TR_REGISTER_COMPONENT(JetPack)

void JetPack::Reflect(engine::TypeBuilder<JetPack>& t) {
    t.Field("isRunning", &JetPack::isRunning)
        .Field("jetFlames", &JetPack::jetFlames)
        .Field("engineSound", &JetPack::engineSound)
        .Method("StartFlight", &JetPack::StartFlight)
        .Method("StopFlight", &JetPack::StopFlight)
        // Before the motor moves, so that the climb counts from the frame it is set.
        .ExecutionOrder(-150);
}

// Links both ways: the input code reaches the jetpack through the motor's myJetPack, so without a
// parent motor it is never found there.
void JetPack::OnCreate() {
    myPlayer = GetEntity().GetComponentInParent<CharacterMotor>(true);
    if (CharacterMotor* player = myPlayer.Get()) player->myJetPack = this;
}

void JetPack::Update() {
    CharacterMotor* player = myPlayer.Get();
    // No fuel: the climb lasts as long as the jetpack is held.
    if (isRunning && player && player->IsMine())
        player->vertVelocity = CharacterMotor::kJetPackClimbSpeed;
}

void JetPack::StartFlight() {
    if (CharacterMotor* player = myPlayer.Get()) player->OnStartJetFlying();
    isRunning = true;
}

void JetPack::StopFlight() {
    isRunning = false;
    if (CharacterMotor* player = myPlayer.Get()) player->OnStopJetFlying();
}

void JetPack::StartEngine() {
    for (const auto& flame : jetFlames)
        if (engine::ParticleSystem* effect = flame.Get()) effect->Play();
    // The IsPlaying check keeps a repeated call from restarting the sound.
    if (engine::AudioSource* sound = engineSound.Get(); sound && !sound->IsPlaying()) sound->Play();
}

void JetPack::StopEngine() {
    for (const auto& flame : jetFlames)
        if (engine::ParticleSystem* effect = flame.Get()) effect->Stop();
    if (engine::AudioSource* sound = engineSound.Get()) sound->Stop();
}

}  // namespace game
