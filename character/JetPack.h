#pragma once
// The character's jetpack: while the owner holds it on, the character climbs at a steady speed;
// on every client its nozzles flame while the character flies.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace game {

class CharacterMotor;

class JetPack : public engine::Component {
    TR_COMPONENT(JetPack, engine::Component)
public:
    bool isRunning = false;  // the owner holds the jetpack on
    std::vector<engine::Ref<engine::ParticleSystem>> jetFlames;
    engine::Ref<engine::AudioSource> engineSound;  // loops while the nozzles flame
    engine::Ref<CharacterMotor> myPlayer;

    static void Reflect(engine::TypeBuilder<JetPack>& t);

    void OnCreate() override;
    void Update() override;

    void StartFlight();
    void StopFlight();
    void StartEngine();
    void StopEngine();
};

}  // namespace game
