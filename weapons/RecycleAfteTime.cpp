/*
 * Start launches a routine that waits `time` seconds and then hands over the entity with
 * everything on it.
 */
#include "weapons/RecycleAfteTime.h"

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"

namespace game {

TR_REGISTER_COMPONENT(RecycleAfteTime)

void RecycleAfteTime::Start() {
    StartRoutine(RecycleLater());
}

engine::Routine RecycleAfteTime::RecycleLater() {
    co_await engine::WaitSeconds(time);
    engine::ObjectPool::RecycleIn(GetWorld(), &GetEntity());
}

}  // namespace game
