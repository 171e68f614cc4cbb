#pragma once
// Delivers a clip's event to the components of the animated entity: every component whose type
// registers a method of the event's name (TypeBuilder::Method) is called, enabled or not.
// A handler takes no argument or one string, float or int; one that takes an argument the
// event does not give receives "", 0 or 0.
#include <string>

#include "engine/anim/AnimationClip.h"

namespace engine {

class Entity;

struct EventDelivery {
    int receivers = 0;  // handlers called
    std::string error;  // why a handler could not be called, if one could not
};

EventDelivery SendAnimationEvent(Entity& entity, const ClipEvent& event);

}  // namespace engine
