#pragma once
// The flamethrower: while its attack plays it burns whatever is a few steps ahead, without
// projectiles or ammunition. Every client that plays the shooter's attack applies the burn; the
// target's own damage path decides it once.
#include "engine/core/Object.h"
#include "weapons/BaseWeaponScript.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class FlameThrowerGun : public BaseWeaponScript {
    TR_COMPONENT(FlameThrowerGun, BaseWeaponScript)
public:
    // The flame starts this far ahead of the nozzle and fans out this much at its end.
    static constexpr float kFlameStart = 0.25f;
    static constexpr float kFlameFan = 0.4f;

    engine::Ref<engine::ParticleSystem> fireFlameAttack;
    engine::Ref<engine::ParticleSystem> fireFlameIdle;  // the pilot flame
    float attackDist = 5;

    static void Reflect(engine::TypeBuilder<FlameThrowerGun>& t);

    void PushBullet() override;
    void StopShooting() override;
};

}  // namespace game
