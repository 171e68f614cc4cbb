#pragma once
// Marks that the character takes the player's input. It has no behaviour of its own: the
// character switches it off while it sits in a vehicle and on again when it gets out.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class CharacterInputController : public engine::Component {
    TR_COMPONENT(CharacterInputController, engine::Component)
};

}  // namespace game
