/*
 * Creates a copy of the selected template at the first muzzle and, if it has a rigid body, kicks
 * it forward and spins it.
 */
#include "weapons/SpawnerGun.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TemplateLibrary.h"

namespace game {

TR_REGISTER_COMPONENT(SpawnerGun)

void SpawnerGun::Reflect(engine::TypeBuilder<SpawnerGun>& t) {
    t.Field("currentSpawnBullet", &SpawnerGun::currentSpawnBullet)
        .Field("bullets", &SpawnerGun::bullets)
        .Field("accel", &SpawnerGun::accel);
}

void SpawnerGun::PushBullet() {
    engine::Log::Info("psht go");
    if (currentSpawnBullet.Empty() || !GetWorld().Templates().Exists(currentSpawnBullet.Name()))
        return;
    const engine::Transform& muzzle = Muzzle(0);
    engine::InstantiateParams params;
    params.position = muzzle.Position();
    params.rotation = muzzle.Rotation();
    engine::Entity* thing = GetWorld().InstantiateTemplate(currentSpawnBullet.Name(), params);
    engine::Rigidbody* body = thing ? thing->GetComponent<engine::Rigidbody>() : nullptr;
    // An object without a rigid body just stays where it was created.
    if (!body) return;
    engine::Vec3 forward = muzzle.Forward();
    // The mass cancels out, so light and heavy objects leave equally fast: an impulse of mass
    // times 20 adds a speed of 20 to either.
    body->AddForce(forward * (body->Mass() * accel), engine::ForceMode::Impulse);
    // Subtracting 0.5 lets the spin around the barrel axis go either way: 0.75 gives 0.25, and
    // 0.25 gives -0.25.
    body->AddTorque(forward * (GetWorld().Random().Value() - 0.5f), engine::ForceMode::Impulse);
}

}  // namespace game
