/*
 * Resolves a cast hit to its entity's transform, or null without an entity.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/Entity.h"

namespace engine {

Transform* RaycastHit::GetTransform() const {
    return entity ? &entity->GetTransform() : nullptr;
}

}  // namespace engine
