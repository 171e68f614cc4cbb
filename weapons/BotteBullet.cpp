/*
 * Throws a bottle at a fixed speed with a fixed spin, deals damage on contact and ends by a timer
 * set in Start.
 */
#include "weapons/BotteBullet.h"

#include "core/DamageReciver2.h"
#include "engine/core/Entity.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

TR_REGISTER_COMPONENT(BotteBullet)

void BotteBullet::Start() {
    BaseGrenade::Start();
    Invoke("Explode", kLifeSeconds);
}

void BotteBullet::Throw(float) {
    engine::Rigidbody* body = Body();
    if (!body) return;
    body->SetVelocity(GetTransform().Forward() * kThrowSpeed);
    body->AddTorque({189, 43, 218}, engine::ForceMode::Impulse);
}

void BotteBullet::OnCollisionEnter(const engine::Collision& collision) {
    if (!DealsDamage() || !collision.collider) return;
    // Only the struck collider's own object is searched, so a receiver on its parent is not hurt.
    if (auto* receiver = collision.collider->GetEntity().GetComponent<DamageReciver2>())
        receiver->Damage(damage, ThrowerViewId());
}

}  // namespace game
