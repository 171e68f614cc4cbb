/*
 * Registers the widget's component type with the engine's type registry.
 */
#include "vehicles/CarHPWidget.h"

#include "engine/ui/Image.h"

namespace game {

TR_REGISTER_COMPONENT(CarHPWidget)

}  // namespace game
