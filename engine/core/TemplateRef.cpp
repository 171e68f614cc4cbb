/*
 * Looks the template up afresh on each call; no current world or an empty name gives null.
 */
#include "engine/core/TemplateRef.h"

#include "engine/core/World.h"

namespace engine {

const Entity* TemplateRef::Get() const {
    World* w = World::Current();
    if (!w || name_.empty()) return nullptr;
    return w->Templates().Get(name_);
}

}  // namespace engine
