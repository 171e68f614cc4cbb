/*
 * Makes the weapons' projectiles and their hit effects. A projectile is a fresh copy of the
 * template that PrefabOf picks for its kind, told its shooter where that applies, while an effect
 * is borrowed from the world's object pool and returned by a timer routine. OnCreate publishes the
 * instance through which the weapons reach this manager, and Start prepares the pools. The bullet
 * kind selects both template and effect, so a new kind needs a case in PrefabOf and one in
 * ShowBulletHitFX.
 */
#include "weapons/WeaponsPoolManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/pool/ObjectPool.h"
#include "match/ArenaScript.h"
#include "weapons/PooledObject.h"

namespace game {

TR_REGISTER_COMPONENT(WeaponsPoolManager)

using engine::Quat;
using engine::Vec3;

void WeaponsPoolManager::Reflect(engine::TypeBuilder<WeaponsPoolManager>& t) {
    using W = WeaponsPoolManager;
    t.Field("SmallBulletPrefab", &W::SmallBulletPrefab)
        .Field("HotDogPrefab", &W::HotDogPrefab)
        .Field("BigBulletPrefab", &W::BigBulletPrefab)
        .Field("Missile1Prefab", &W::Missile1Prefab)
        .Field("BigBullet2Prefab", &W::BigBullet2Prefab)
        .Field("grenadePrefab", &W::grenadePrefab)
        .Field("bottlePrefab", &W::bottlePrefab)
        .Field("molotovBottlePrefab", &W::molotovBottlePrefab)
        .Field("singleTankBulletPrefab", &W::singleTankBulletPrefab)
        .Field("doubleTankBulletPrefab", &W::doubleTankBulletPrefab)
        .Field("bigBarrelBombPrefab", &W::bigBarrelBombPrefab)
        .Field("fireBallPrefab", &W::fireBallPrefab)
        .Field("SciFi01Prefab", &W::SciFi01Prefab)
        .Field("SciFi02Prefab", &W::SciFi02Prefab)
        .Field("bulletHolePrefab", &W::bulletHolePrefab)
        .Field("bloodParticlesPrefab", &W::bloodParticlesPrefab)
        .Field("bulletParticlesPrefab", &W::bulletParticlesPrefab)
        .Field("missile1ExplosionPrefab", &W::missile1ExplosionPrefab)
        .Field("molotovExplosionPrefab", &W::molotovExplosionPrefab)
        .Field("bigBarrelBombExplosionPrefab", &W::bigBarrelBombExplosionPrefab)
        .Field("carFire", &W::carFire)
        .Field("carExplosion", &W::carExplosion)
        .Field("floorTriggerPrefab", &W::floorTriggerPrefab)
        // Before the arena, which places the kill volume this manager names when it is created.
        .ExecutionOrder(-910);
}

void WeaponsPoolManager::OnCreate() {
    // A manager created later takes the place of an earlier one.
    instance = this;
    // A source that is already installed stays. The function reads `instance` when it is called
    // instead of capturing this manager, so it follows a replacement and gives an empty name when
    // there is none.
    if (!ArenaScript::floorTriggerTemplateSource)
        ArenaScript::floorTriggerTemplateSource = [] {
            WeaponsPoolManager* pool = instance;
            return pool ? pool->floorTriggerPrefab.Name() : std::string();
        };
}

void WeaponsPoolManager::Start() {
    // Only these six templates are prepared in advance; the other explosions and the bullet hole
    // get no pool here.
    PreparePool(SmallBulletPrefab, kSmallBulletPool);
    PreparePool(BigBulletPrefab, kBigBulletPool);
    PreparePool(bloodParticlesPrefab, kBloodParticlesPool);
    PreparePool(bulletParticlesPrefab, kBulletParticlesPool);
    PreparePool(grenadePrefab, kGrenadePool);
    PreparePool(bigBarrelBombPrefab, kBigBarrelBombPool);
}

void WeaponsPoolManager::PreparePool(const engine::TemplateRef& prefab, int count) {
    // An unset template is skipped silently, whereas a missing object pool or a failed creation is
    // logged and the game carries on.
    if (prefab.Empty()) return;
    engine::ObjectPool* pool = engine::ObjectPool::Of(GetWorld());
    if (!pool || !pool->CreatePool(prefab.Name(), count))
        engine::Log::Error(engine::Format("No pool of \"{0}\" could be made", prefab.Name()));
}

const engine::TemplateRef* WeaponsPoolManager::PrefabOf(BulletType bulletType) const {
    // There are two ways to have no template: a value outside the enumeration gives null, and a
    // known kind left unset gives a pointer to an empty reference. A caller has to test both, as
    // CreateProjectile does. Leaving out a default label lets a compiler warn about a kind that
    // has no case.
    switch (bulletType) {
        case BulletType::SmallBullet:
            return &SmallBulletPrefab;
        case BulletType::HotDog:
            return &HotDogPrefab;
        case BulletType::BigBullet:
            return &BigBulletPrefab;
        case BulletType::Missile1:
            return &Missile1Prefab;
        case BulletType::BigBullet2:
            return &BigBullet2Prefab;
        case BulletType::Grenade:
            return &grenadePrefab;
        case BulletType::Bottle:
            return &bottlePrefab;
        case BulletType::MolotovBottle:
            return &molotovBottlePrefab;
        case BulletType::SingleTank1:
            return &singleTankBulletPrefab;
        case BulletType::DoubleTank1:
            return &doubleTankBulletPrefab;
        case BulletType::BigBarrelBomb:
            return &bigBarrelBombPrefab;
        case BulletType::FireBall:
            return &fireBallPrefab;
        case BulletType::SciFi01:
            return &SciFi01Prefab;
        case BulletType::SciFi02:
            return &SciFi02Prefab;
    }
    return nullptr;
}

bool WeaponsPoolManager::IsThrownKind(BulletType bulletType) {
    // These kinds get no parentViewID or isOriginal in CreateProjectile. A grenade learns its
    // thrower through parentNetworkView instead, which SyncShootGun::ThrowProjectile sets.
    return bulletType == BulletType::Grenade || bulletType == BulletType::Bottle ||
           bulletType == BulletType::MolotovBottle || bulletType == BulletType::BigBarrelBomb;
}

engine::Entity* WeaponsPoolManager::CreateProjectile(BulletType bulletType, const Vec3& pos,
                                                     const Quat& rot, int parentID,
                                                     bool isOriginal) {
    const engine::TemplateRef* prefab = PrefabOf(bulletType);
    // Null goes back to the caller for an unknown kind, an unset template or a failed copy, so the
    // result must be tested.
    if (!prefab || prefab->Empty()) return nullptr;
    // Always a new copy: the pools serve the effects and explicit spawns.
    engine::InstantiateParams params;
    params.position = pos;
    params.rotation = rot;
    engine::Entity* copy = GetWorld().InstantiateTemplate(prefab->Name(), params);
    if (!copy) return nullptr;
    if (!IsThrownKind(bulletType)) {
        if (auto* bullet = copy->GetComponent<BaseBulletScript>()) {
            bullet->parentViewID = parentID;
            bullet->isOriginal = isOriginal;
        }
    }
    // Called after the shooter is filled in, so that an OnSpawn override can already read it.
    if (auto* pooled = copy->GetComponent<PooledObject>()) pooled->OnSpawn();
    return copy;
}

BaseBulletScript* WeaponsPoolManager::Shoot(BulletType bulletType, const Vec3& pos, const Quat& rot,
                                            int parentID, bool isOriginal) {
    return CreateBullet<BaseBulletScript>(bulletType, pos, rot, parentID, isOriginal);
}

namespace {
// Looks along the direction with the world's up as the hint, then stands up along it.
Quat AlongFlow(const Vec3& flowDir) {
    // The effect's up axis, not its forward axis, ends up along the flow, because the right-hand
    // rotation applies first and the left one then carries its up onto flowDir. For a wall facing
    // (1, 0, 0), `look` keeps up at (0, 1, 0) and the second rotation tilts it by 90 degrees onto
    // (1, 0, 0).
    Quat look = Quat::LookRotation(flowDir, Vec3::Up());
    return Quat::FromToRotation(look * Vec3::Up(), flowDir) * look;
}
}  // namespace

engine::Quat WeaponsPoolManager::OwnRotation(const engine::TemplateRef& prefab) {
    // Explosions use the rotation stored in their template, whatever the direction of the hit; a
    // template that can't be resolved counts as unrotated.
    const engine::Entity* prototype = prefab.Get();
    return prototype ? prototype->GetTransform().LocalRotation() : Quat::Identity();
}

void WeaponsPoolManager::SpawnEffect(const engine::TemplateRef& prefab, const Vec3& pos,
                                     const Quat& rot, float seconds) {
    // Effects are optional: an unset template, a missing pool or a failed spawn simply shows
    // nothing.
    if (prefab.Empty()) return;
    engine::ObjectPool* pool = engine::ObjectPool::Of(GetWorld());
    engine::Entity* effect = pool ? pool->Spawn(prefab.Name(), pos, rot) : nullptr;
    // The routine is started on this manager and not on the effect, so the timer belongs to an
    // object that outlasts single effects.
    if (effect) StartRoutine(RecycleAfter(seconds, effect));
}

void WeaponsPoolManager::ShowBulletHitFX(const Vec3& pos, const Vec3& flowDir,
                                         BulletType bulletType) {
    // Small hits spray along flowDir, while explosions ignore it and keep their template's
    // rotation. The two groups also differ in how long the effect stays.
    switch (bulletType) {
        case BulletType::Bottle:
            // A plain bottle has no effect of its own here.
            return;
        case BulletType::SmallBullet:
        case BulletType::BigBullet:
        case BulletType::BigBullet2:
        case BulletType::SciFi01:
        case BulletType::SciFi02:
        case BulletType::HotDog:
            SpawnEffect(bulletParticlesPrefab, pos, AlongFlow(flowDir), kSmallHitSeconds);
            return;
        case BulletType::Missile1:
        case BulletType::Grenade:
        case BulletType::SingleTank1:
        case BulletType::DoubleTank1:
        case BulletType::FireBall:
            SpawnEffect(missile1ExplosionPrefab, pos, OwnRotation(missile1ExplosionPrefab),
                        kExplosionSeconds);
            return;
        case BulletType::MolotovBottle:
            SpawnEffect(molotovExplosionPrefab, pos, OwnRotation(molotovExplosionPrefab),
                        kExplosionSeconds);
            return;
        case BulletType::BigBarrelBomb:
            SpawnEffect(bigBarrelBombExplosionPrefab, pos,
                        OwnRotation(bigBarrelBombExplosionPrefab), kExplosionSeconds);
            return;
    }
    // Kinds outside 0 to 13 show nothing.
}

void WeaponsPoolManager::ShowBloodParticles(const Vec3& pos, const Vec3& flowDir) {
    // Oriented and timed like the particles of a small bullet hit; only the template differs.
    SpawnEffect(bloodParticlesPrefab, pos, AlongFlow(flowDir), kSmallHitSeconds);
}

void WeaponsPoolManager::ShowBulletHole(const engine::RaycastHit& hitInfo) {
    if (bulletHolePrefab.Empty()) return;
    // Spawned directly instead of through SpawnEffect, so no timer is started and this method sets
    // no limit on how long the hole stays.
    engine::ObjectPool* pool = engine::ObjectPool::Of(GetWorld());
    engine::Entity* hole =
        pool ? pool->Spawn(bulletHolePrefab.Name(), hitInfo.point, AlongFlow(hitInfo.normal))
             : nullptr;
    // A hit without a collider still leaves its hole, unattached, at the point of impact.
    if (!hole || !hitInfo.collider) return;
    // Attached to the object that was hit, so the hole moves along with a vehicle or a door.
    hole->GetTransform().SetParent(&hitInfo.collider->GetTransform());
}

// The effect is held as a Ref because it may be destroyed during the wait; a raw pointer would
// then dangle, while the Ref can be tested.
engine::Routine WeaponsPoolManager::RecycleAfter(float time, engine::Ref<engine::Entity> go) {
    co_await engine::WaitSeconds(time);
    if (!go) co_return;
    // The pool is looked up again after the wait instead of being kept across it, and without one
    // nothing is recycled.
    if (engine::ObjectPool* pool = engine::ObjectPool::Of(GetWorld())) pool->Recycle(go.Get());
}

}  // namespace game
