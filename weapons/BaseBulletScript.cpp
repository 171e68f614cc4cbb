/*
 * Moves a projectile forward each frame and ends it through OnRecycle, either when its lifetime is
 * used up or when its trigger volume meets something. OnSpawn prepares each flight, and derived
 * projectiles hook in through RaycastForTarget and ShowBulletBoom.
 */
#include "weapons/BaseBulletScript.h"

#include "core/IDamageReciver.h"
#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "weapons/ProjectileHits.h"

namespace game {

TR_REGISTER_COMPONENT(BaseBulletScript)

void BaseBulletScript::Reflect(engine::TypeBuilder<BaseBulletScript>& t) {
    t.Field("speed", &BaseBulletScript::speed)
        .Field("damage", &BaseBulletScript::damage)
        .Field("parentViewID", &BaseBulletScript::parentViewID)
        .Field("bulletType", &BaseBulletScript::type)  // "type" names the component in content
        .Field("isCollider", &BaseBulletScript::isCollider)
        .Field("isOriginal", &BaseBulletScript::isOriginal)
        .Field("rayLength", &BaseBulletScript::rayLength)
        .Field("lifeTime", &BaseBulletScript::lifeTime)
        .Field("lifeCounter", &BaseBulletScript::lifeCounter)
        .Field("audioSource", &BaseBulletScript::audioSource)
        .Field("targetLayers", &BaseBulletScript::targetLayers);
}

void BaseBulletScript::OnSpawn() {
    // A reused object would otherwise start with the time of its last flight.
    lifeCounter = 0;
    if (!isCollider) RaycastForTarget();
}

void BaseBulletScript::Update() {
    UpdatePosition();
    CountLifeTime();
}

void BaseBulletScript::UpdatePosition() {
    engine::Transform& t = GetTransform();
    // Scaling by the frame time keeps the speed independent of the frame rate: 50 units per second
    // over 0.02 seconds is 1 unit.
    t.SetPosition(t.Position() + t.Forward() * (speed * engine::Time::DeltaTime()));
}

void BaseBulletScript::CountLifeTime() {
    lifeCounter += engine::Time::DeltaTime();
    if (lifeCounter >= lifeTime) {
        OnRecycle();
        lifeCounter = 0;
    }
}

void BaseBulletScript::OnTriggerEnter(engine::Collider& other) {
    bool car = other.GetEntity().CompareTag("Car");
    // A vehicle's own shells start inside it.
    if (car && BelongsToView(other, parentViewID)) return;
    // Here only a "Car" collider takes damage; whatever else is touched just ends the flight, as
    // does a car hit by a copy.
    if (car && isOriginal)
        if (IDamageReciver* receiver = ReceiverOf(other)) receiver->Damage(damage, parentViewID);
    ShowBulletBoom();
}

void BaseBulletScript::ShowBulletBoom() {
    OnRecycle();
}

void BaseBulletScript::SetDamage(float val) {
    damage = val;
}

}  // namespace game
