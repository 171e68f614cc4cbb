#pragma once
// The one component of a map scene through which weapons get their projectiles and through which
// projectiles, vehicles and props show their hit and explosion effects. It holds a template per
// projectile kind and per effect, keeps pools of the frequent ones ready, and takes every effect
// back after a fixed time.
#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Instance.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quat.h"
#include "engine/physics/PhysicsTypes.h"
#include "weapons/BaseBulletScript.h"
#include "weapons/WeaponEnums.h"

namespace game {

class WeaponsPoolManager : public engine::Component {
    TR_COMPONENT(WeaponsPoolManager, engine::Component)
public:
    static inline engine::Instance<WeaponsPoolManager> instance;

    // Ready instances made when the scene starts.
    static constexpr int kSmallBulletPool = 50;
    static constexpr int kBigBulletPool = 5;
    static constexpr int kBloodParticlesPool = 10;
    static constexpr int kBulletParticlesPool = 10;
    static constexpr int kGrenadePool = 3;
    static constexpr int kBigBarrelBombPool = 1;
    // How long each effect shows before it goes back.
    static constexpr float kSmallHitSeconds = 1;
    static constexpr float kExplosionSeconds = 2.7f;

    engine::TemplateRef SmallBulletPrefab;
    engine::TemplateRef HotDogPrefab;
    engine::TemplateRef BigBulletPrefab;
    engine::TemplateRef Missile1Prefab;
    engine::TemplateRef BigBullet2Prefab;
    engine::TemplateRef grenadePrefab;  // also the character's hand grenade
    engine::TemplateRef bottlePrefab;
    engine::TemplateRef molotovBottlePrefab;
    engine::TemplateRef singleTankBulletPrefab;
    engine::TemplateRef doubleTankBulletPrefab;
    engine::TemplateRef bigBarrelBombPrefab;
    engine::TemplateRef fireBallPrefab;
    engine::TemplateRef SciFi01Prefab;
    engine::TemplateRef SciFi02Prefab;
    engine::TemplateRef bulletHolePrefab;
    engine::TemplateRef bloodParticlesPrefab;
    engine::TemplateRef bulletParticlesPrefab;
    engine::TemplateRef missile1ExplosionPrefab;
    engine::TemplateRef molotovExplosionPrefab;
    engine::TemplateRef bigBarrelBombExplosionPrefab;
    engine::TemplateRef carFire;       // on a badly damaged vehicle
    engine::TemplateRef carExplosion;  // vehicles and props blowing up
    engine::TemplateRef floorTriggerPrefab;

    static void Reflect(engine::TypeBuilder<WeaponsPoolManager>& t);

    void OnCreate() override;
    void Start() override;

    // A new projectile of the kind at the pose, told its shooter unless it is a thrown kind
    // (those learn their thrower afterwards); none for a kind without a template.
    template <class T>
    T* CreateBullet(BulletType bulletType, const engine::Vec3& pos, const engine::Quat& rot,
                    int parentID, bool isOriginal) {
        engine::Entity* copy = CreateProjectile(bulletType, pos, rot, parentID, isOriginal);
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    BaseBulletScript* Shoot(BulletType bulletType, const engine::Vec3& pos, const engine::Quat& rot,
                            int parentID, bool isOriginal);

    void ShowBulletHitFX(const engine::Vec3& pos, const engine::Vec3& flowDir,
                         BulletType bulletType);
    void ShowBloodParticles(const engine::Vec3& pos, const engine::Vec3& flowDir);
    // A hole at the hit, stuck to what was hit so that it moves with it.
    void ShowBulletHole(const engine::RaycastHit& hitInfo);
    engine::Routine RecycleAfter(float time, engine::Ref<engine::Entity> go);

    // The projectile template of a kind; none outside the table.
    const engine::TemplateRef* PrefabOf(BulletType bulletType) const;
    static bool IsThrownKind(BulletType bulletType);

private:
    engine::Entity* CreateProjectile(BulletType bulletType, const engine::Vec3& pos,
                                     const engine::Quat& rot, int parentID, bool isOriginal);
    void SpawnEffect(const engine::TemplateRef& prefab, const engine::Vec3& pos,
                     const engine::Quat& rot, float seconds);
    // The template's own rotation: explosions keep theirs.
    static engine::Quat OwnRotation(const engine::TemplateRef& prefab);
    void PreparePool(const engine::TemplateRef& prefab, int count);
};

}  // namespace game
