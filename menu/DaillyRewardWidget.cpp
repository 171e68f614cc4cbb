/*
 * Registers the card's component type with the engine, without adding behaviour.
 */
#include "menu/DaillyRewardWidget.h"

namespace game {

TR_REGISTER_COMPONENT(DaillyRewardWidget)

}  // namespace game
