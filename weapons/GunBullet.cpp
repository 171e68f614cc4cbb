/*
 * Resolves a shot as soon as SetDamage stores the damage: a line cast picks the target, and a
 * routine later applies the damage, shows the impact and recycles the bullet. A miss starts no
 * routine, so the bullet is left to its lifetime. Copies that are not the original cast as well,
 * but only for the effects.
 */
#include "weapons/GunBullet.h"

#include "engine/core/Entity.h"
#include "engine/physics/Physics.h"
#include "weapons/ProjectileHits.h"
#include "weapons/WeaponsPoolManager.h"

namespace game {

TR_REGISTER_COMPONENT(GunBullet)

namespace {
// Bullet holes are not left on this layer.
constexpr int kNoHolesLayer = 11;
}  // namespace

void GunBullet::Update() {
    BaseBulletScript::Update();
    // A second count per frame: a hitscan bullet's tracer lives half its lifetime.
    CountLifeTime();
}

void GunBullet::SetDamage(float val) {
    damage = val;
    RaycastForTarget();
}

void GunBullet::RaycastForTarget() {
    // Cleared first, so a miss cannot leave the target of an earlier cast behind.
    targetDamageReciver.Reset();
    engine::Transform& t = GetTransform();
    engine::Vec3 from = t.Position();
    engine::RaycastHit hit;
    if (!engine::Physics::Linecast(from, from + t.Forward() * kHitTestLength, &hit, targetLayers,
                                   engine::QueryTriggerInteraction::Ignore))
        return;
    if (isOriginal) {
        if (IDamageReciver* receiver = ReceiverOf(*hit.collider)) {
            // A character never hits itself.
            bool player = hit.collider->GetEntity().CompareTag("Player");
            // A receiver not tagged Player is accepted at once; a player is refused only when the
            // collider belongs to the shooter's view. The impact is shown in either case.
            if (!player || !BelongsToView(*hit.collider, parentViewID))
                targetDamageReciver = receiver;
        }
    }
    StartRoutine(DamageTargetAndBoomIE(kDamageDelay, HitInfo{hit.collider, hit.point, hit.normal}));
}

// The hit is taken by value because the routine outlives the caller's local record.
engine::Routine GunBullet::DamageTargetAndBoomIE(float time, HitInfo hitInfo) {
    co_await engine::WaitSeconds(time);
    // The references are tested after the wait, as the target or collider may have gone in the
    // meantime.
    if (isOriginal && targetDamageReciver && hitInfo.collider)
        targetDamageReciver->Damage(damage, parentViewID);
    ShowBulletBoom(hitInfo);
}

void GunBullet::ShowBulletBoom(const HitInfo& hitInfo) {
    if (WeaponsPoolManager* pool = WeaponsPoolManager::instance) {
        pool->ShowBulletHitFX(hitInfo.point, hitInfo.normal, type);
        if (!targetDamageReciver && hitInfo.collider &&
            hitInfo.collider->GetEntity().Layer() != kNoHolesLayer) {
            // The pool expects a cast record, so one is rebuilt from the four values kept or
            // derived here.
            engine::RaycastHit hit;
            hit.collider = hitInfo.collider.Get();
            hit.entity = &hit.collider->GetEntity();
            hit.point = hitInfo.point;
            hit.normal = hitInfo.normal;
            pool->ShowBulletHole(hit);
        }
    }
    OnRecycle();
}

void GunBullet::OnRecycle() {
    targetDamageReciver.Reset();
    BaseBulletScript::OnRecycle();
}

}  // namespace game
