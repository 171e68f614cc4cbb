/*
 * Launches an instance of the chosen template from the muzzle on each shot and remembers it in a
 * queue ordered by age. Before a new object is made, the queue is pruned of those already gone and
 * the oldest are recycled until there is room.
 */
#include "weapons/SpawnerGun.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/TemplateLibrary.h"

namespace game {

TR_REGISTER_COMPONENT(SpawnerGun)

void SpawnerGun::Reflect(engine::TypeBuilder<SpawnerGun>& t) {
    t.Field("currentSpawnBullet", &SpawnerGun::currentSpawnBullet)
        .Field("bullets", &SpawnerGun::bullets)
        .Field("accel", &SpawnerGun::accel)
        .Field("maxSpawned", &SpawnerGun::maxSpawned);
}

int SpawnerGun::SpawnedCount() {
    std::erase_if(spawned_, [](const engine::Ref<engine::Entity>& e) {
        return !e || e->IsDestroyRequested();
    });
    return static_cast<int>(spawned_.size());
}

void SpawnerGun::DropOldest() {
    // With maxSpawned 30 and 30 alive, one is recycled and the new shot makes 30 again. The floor
    // of 1 keeps a zero or negative setting from reaching front() on an empty queue.
    while (SpawnedCount() >= std::max(1, maxSpawned)) {
        engine::ObjectPool::RecycleIn(GetWorld(), spawned_.front().Get());
        spawned_.pop_front();
    }
}

void SpawnerGun::PushBullet() {
    engine::Log::Info("psht go");
    // Checked before DropOldest, so a missing template does not cost an older object.
    if (currentSpawnBullet.Empty() || !GetWorld().Templates().Exists(currentSpawnBullet.Name()))
        return;
    DropOldest();
    const engine::Transform& muzzle = Muzzle(0);
    engine::InstantiateParams params;
    params.position = muzzle.Position();
    params.rotation = muzzle.Rotation();
    engine::Entity* thing = GetWorld().InstantiateTemplate(currentSpawnBullet.Name(), params);
    if (thing) spawned_.emplace_back(thing);
    engine::Rigidbody* body = thing ? thing->GetComponent<engine::Rigidbody>() : nullptr;
    if (!body) return;
    engine::Vec3 forward = muzzle.Forward();
    // Scaling the impulse by mass gives light and heavy objects the same launch speed: mass 2 with
    // accel 20 gets an impulse of 40, a speed change of 20.
    body->AddForce(forward * (body->Mass() * accel), engine::ForceMode::Impulse);
    body->AddTorque(forward * (GetWorld().Random().Value() - 0.5f), engine::ForceMode::Impulse);
}

}  // namespace game
