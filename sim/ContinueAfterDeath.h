#pragma once
// Stands in for the player at the killer window in headless runs: once the local character has
// died, it presses the window's continue button as soon as the window allows, and the character
// comes back at a respawn point. The autopilot presses it itself, and so does a script that plays
// the screen interface; idle clients and scripts of the on-foot controls alone have this.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class CharacterMotor;

class ContinueAfterDeath : public engine::Component {
    TR_COMPONENT(ContinueAfterDeath, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<ContinueAfterDeath>& t);

    void Update() override;

private:
    engine::Ref<CharacterMotor> character_;
    float deadFor_ = -1;  // seconds since the death; negative while alive
};

}  // namespace game
