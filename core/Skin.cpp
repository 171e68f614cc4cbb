/*
 * Registers Skin as a component type; its fields are in the header.
 */
#include "core/Skin.h"

namespace game {
TR_REGISTER_COMPONENT(Skin)
}
