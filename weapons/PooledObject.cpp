/*
 * Hands the whole entity, not just this component, to the pool of its world.
 */
#include "weapons/PooledObject.h"

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"

namespace game {

TR_REGISTER_COMPONENT(PooledObject)

void PooledObject::OnRecycle() {
    engine::ObjectPool::RecycleIn(GetWorld(), &GetEntity());
}

}  // namespace game
