#pragma once
// A barrel of explosives thrown upright: after `lifeTime` seconds it blows up, damages every
// receiver around it and wrecks the sandbox objects in range, sparing what somebody holds or
// sits in.
#include "weapons/ArmGrenade.h"

namespace game {

class BigBarrelBomb : public ArmGrenade {
    TR_COMPONENT(BigBarrelBomb, ArmGrenade)
public:
    static constexpr float kThrowSpeed = 15;

    float lifeTime = 3;

    static void Reflect(engine::TypeBuilder<BigBarrelBomb>& t) {
        t.Field("lifeTime", &BigBarrelBomb::lifeTime);
    }

    void Start() override;
    // Always thrown at the same speed.
    void Throw(float strength) override;
    void Explode() override;
    // A barrel goes off by its fuse alone: landing a few steps from its thrower must not blow
    // the thrower up.
    void OnCollisionEnter(const engine::Collision& collision) override;
    virtual void DestroyInRadius();
};

}  // namespace game
