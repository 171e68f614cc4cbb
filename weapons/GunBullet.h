#pragma once
// A hitscan bullet: when the gun hands it its damage it looks 220 units ahead for what it hits,
// and a moment later damages that (on the shooter's own copy only), shows the hit and goes. It
// flies on and ends by itself when it hits nothing.
#include "core/IDamageReciver.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "weapons/BaseBulletScript.h"

namespace game {

class GunBullet : public BaseBulletScript {
    TR_COMPONENT(GunBullet, BaseBulletScript)
public:
    // How far the hit test looks.
    static constexpr float kHitTestLength = 220;
    // The pause between the hit test and the damage.
    static constexpr float kDamageDelay = 0.02f;

    engine::Ref<IDamageReciver> targetDamageReciver;

    static void Reflect(engine::TypeBuilder<GunBullet>&) {}

    // The hit test runs from SetDamage instead.
    void OnSpawn() override {}
    void Update() override;
    void RaycastForTarget() override;
    void SetDamage(float val) override;
    void OnRecycle() override;

    // What the hit test saw, kept across the delay: the cast's own record lives one frame only.
    struct HitInfo {
        engine::Ref<engine::Collider> collider;
        engine::Vec3 point;
        engine::Vec3 normal;
    };
    engine::Routine DamageTargetAndBoomIE(float time, HitInfo hitInfo);
    virtual void ShowBulletBoom(const HitInfo& hitInfo);
    using BaseBulletScript::ShowBulletBoom;
};

}  // namespace game
