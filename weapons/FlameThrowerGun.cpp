#include "weapons/FlameThrowerGun.h"

#include "core/IDamageReciver.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "weapons/ProjectileHits.h"

namespace game {

TR_REGISTER_COMPONENT(FlameThrowerGun)

using engine::Vec3;

void FlameThrowerGun::Reflect(engine::TypeBuilder<FlameThrowerGun>& t) {
    t.Field("fireFlameAttack", &FlameThrowerGun::fireFlameAttack)
        .Field("fireFlameIdle", &FlameThrowerGun::fireFlameIdle)
        .Field("attackDist", &FlameThrowerGun::attackDist);
}

void FlameThrowerGun::PushBullet() {
    engine::ParticleSystem* attack = fireFlameAttack.Get();
    if (attack && !attack->IsPlaying()) {
        if (engine::ParticleSystem* idle = fireFlameIdle.Get()) idle->Stop();
        attack->Play();
    }
    // Every client plays the flame; only the shooter's burns, or the damage would grow with the
    // number of players watching.
    if (!OwnerIsLocal()) return;
    const engine::Transform& me = GetTransform();
    Vec3 start = me.Position() + me.Forward() * kFlameStart;
    Vec3 end = me.Position() + me.Forward() * attackDist;
    // The middle of the flame, then its sides and its top.
    const Vec3 ends[] = {end, end + me.Right() * kFlameFan, end - me.Right() * kFlameFan,
                         end + me.Up() * kFlameFan};
    for (const Vec3& to : ends) {
        engine::RaycastHit hit;
        // Trigger volumes (pickup spheres around characters, pickups) do not stop the flame.
        if (!engine::Physics::Linecast(start, to, &hit, engine::Layers::DefaultRaycastMask(),
                                       engine::QueryTriggerInteraction::Ignore) ||
            !hit.collider)
            continue;
        if (IDamageReciver* receiver = ReceiverOf(*hit.collider))
            receiver->Damage(static_cast<float>(bulletDamage), parentViewID());
        return;
    }
}

void FlameThrowerGun::StopShooting() {
    BaseWeaponScript::StopShooting();
    if (engine::ParticleSystem* attack = fireFlameAttack.Get()) attack->Stop();
    if (engine::ParticleSystem* idle = fireFlameIdle.Get()) idle->Play();
}

}  // namespace game
