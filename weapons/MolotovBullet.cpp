/*
 * Launches the bottle along its forward axis and, on a collision, shows the flames and damages the
 * surroundings.
 */
#include "weapons/MolotovBullet.h"

#include "engine/physics/Rigidbody.h"
#include "weapons/WeaponsPoolManager.h"

namespace game {

TR_REGISTER_COMPONENT(MolotovBullet)

void MolotovBullet::Throw(float) {
    engine::Rigidbody* body = Body();
    if (!body) return;
    // The strength argument is ignored, so a throw leaves at 25 however long it was prepared.
    body->SetVelocity(GetTransform().Forward() * kThrowSpeed);
    body->AddTorque({199, 114, 298}, engine::ForceMode::Impulse);
}

void MolotovBullet::OnCollisionEnter(const engine::Collision&) {
    if (WeaponsPoolManager* pool = WeaponsPoolManager::instance)
        pool->ShowBulletHitFX(GetTransform().Position(), engine::Vec3::Up(),
                              BulletType::MolotovBottle);
    OnRecycle();
    DamageInRadius();
}

}  // namespace game
