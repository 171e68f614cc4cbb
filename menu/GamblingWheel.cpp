/*
 * Registers the wheel's two component types with the engine.
 */
#include "menu/GamblingWheel.h"

namespace game {

TR_REGISTER_COMPONENT(GamblingWheel)
TR_REGISTER_COMPONENT(GamblingWheelScreen)

}  // namespace game
