/*
 * Registers the component type with the engine and defines nothing else.
 */
#include "character/CharacterInputController.h"

namespace game {

TR_REGISTER_COMPONENT(CharacterInputController)

}  // namespace game
