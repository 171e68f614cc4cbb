#include "sandbox/FloorTrigger.h"

#include "character/CharacterMotor.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace game {

TR_REGISTER_COMPONENT(FloorTrigger)

void FloorTrigger::Reflect(engine::TypeBuilder<FloorTrigger>&) {}

void FloorTrigger::OnTriggerEnter(engine::Collider& other) {
    TakeFallenCharacter(other);
}

bool FloorTrigger::TakeFallenCharacter(engine::Collider& other) {
    // The capsule and the pickup volume both arrive: the motor sits on the character's root.
    auto* motor = other.GetTransform().Root().GetEntity().GetComponent<CharacterMotor>();
    if (!motor) return false;
    // Copies fall too, a moment after their owner: only the owner decides the death.
    if (motor->IsMine()) motor->DieOfFall();
    return true;
}

}  // namespace game
