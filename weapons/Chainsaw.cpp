/*
 * Registers the Chainsaw and MeleeSword components, which define no behaviour themselves.
 */
#include "weapons/Chainsaw.h"
#include "weapons/MeleeSword.h"

namespace game {

TR_REGISTER_COMPONENT(Chainsaw)
TR_REGISTER_COMPONENT(MeleeSword)

}  // namespace game
