#include "sim/ContinueAfterDeath.h"

#include "character/CharacterMotor.h"
#include "engine/core/Time.h"
#include "sim/Autopilot.h"
#include "sim/KillerWindowContinue.h"

namespace game {

TR_REGISTER_COMPONENT(ContinueAfterDeath)

void ContinueAfterDeath::Reflect(engine::TypeBuilder<ContinueAfterDeath>&) {}

void ContinueAfterDeath::Update() {
    CharacterMotor* me = CharacterMotor::Local();
    if (!me) return;
    if (me != character_.Get()) {
        // A new character (a new map): only its own deaths count.
        character_ = me;
        deadFor_ = -1;
        me->PlayerCrashed.Add(this, [this](CharacterMotor*) { deadFor_ = 0; });
    }
    if (deadFor_ < 0) return;
    if (me->IsAlive()) {
        deadFor_ = -1;
        return;
    }
    float before = deadFor_;
    deadFor_ += engine::Time::DeltaTime();
    if (deadFor_ < Autopilot::kContinueAfter) return;
    // The killer window's own button, as a player presses it; a map without the window has the
    // respawn alone, once.
    if (!PressKillerWindowContinue(GetWorld()) && before < Autopilot::kContinueAfter) me->Respawn();
}

}  // namespace game
