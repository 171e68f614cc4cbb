#pragma once
// Base of every projectile: something the weapons pool hands out and takes back.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class PooledObject : public engine::Component {
    TR_COMPONENT(PooledObject, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<PooledObject>&) {}

    // Called by the pool right after it made the object.
    virtual void OnSpawn() {}
    // Back to the pool: a pooled instance waits for its next use, anything else is destroyed.
    virtual void OnRecycle();
};

}  // namespace game
