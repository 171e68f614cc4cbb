#pragma once
// The flat sounds of the interface and the match, heard wherever the camera is: a click for
// every button, a fanfare when the local player comes into the match and another when the
// clock runs out, a chime for each frag the local player scores, a low tune on death and a
// rising one on coming back.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class AudioSource;
}

namespace game {

class CharacterMotor;

class InterfaceSounds : public engine::Component {
    TR_COMPONENT(InterfaceSounds, engine::Component)
public:
    engine::Ref<engine::AudioSource> source;  // none: this object's own

    static void Reflect(engine::TypeBuilder<InterfaceSounds>& t);

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The clips played so far, newest last (what a player heard, for the probes and tests).
    const std::string& LastPlayed() const { return last_; }
    int PlayedCount() const { return played_; }

private:
    void Play(const char* clip);

    engine::Ref<CharacterMotor> local_;
    int frags_ = 0;
    bool alive_ = false;
    std::string last_;
    int played_ = 0;
};

}  // namespace game
