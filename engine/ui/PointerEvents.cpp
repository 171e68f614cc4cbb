/*
 * Registers the pointer event trigger component, whose handlers are defined inline.
 */
#include "engine/ui/PointerEvents.h"

namespace engine {

TR_REGISTER_COMPONENT(PointerEventTrigger)

}  // namespace engine
