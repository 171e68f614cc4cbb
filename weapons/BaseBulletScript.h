#pragma once
// A flying projectile: it moves straight ahead at its speed and ends by itself after its
// lifetime. A collider projectile hits through its trigger volume; others test for their target
// when they are spawned. Only the shooter's own copy (`isOriginal`) deals damage where that
// matters; `parentViewID` is the shooter's view, the credit for every hit.
#include "engine/audio/AudioSource.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsListeners.h"
#include "weapons/PooledObject.h"
#include "weapons/WeaponEnums.h"

namespace game {

class BaseBulletScript : public PooledObject, public engine::ITriggerListener {
    TR_COMPONENT(BaseBulletScript, PooledObject)
public:
    float speed = 0;  // units per second
    float damage = 5;
    int parentViewID = 0;
    BulletType type = BulletType::SmallBullet;
    bool isCollider = false;
    bool isOriginal = false;
    float rayLength = 1.5f;
    float lifeTime = 2;
    float lifeCounter = 0;
    engine::Ref<engine::AudioSource> audioSource;
    engine::LayerMask targetLayers = engine::Layers::DefaultRaycastMask();

    static void Reflect(engine::TypeBuilder<BaseBulletScript>& t);

    void OnSpawn() override;
    void Update() override;
    virtual void UpdatePosition();
    void OnTriggerEnter(engine::Collider& other) override;
    virtual void ShowBulletBoom();
    virtual void RaycastForTarget() {}
    virtual void SetDamage(float val);

protected:
    // Adds the frame to the lifetime and recycles the projectile once it is used up.
    void CountLifeTime();
};

}  // namespace game
