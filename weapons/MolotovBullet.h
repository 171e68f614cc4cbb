#pragma once
// The molotov cocktail: thrown spinning, it bursts into flames at its first contact and burns
// everything around it.
#include "weapons/BaseGrenade.h"

namespace game {

class MolotovBullet : public BaseGrenade {
    TR_COMPONENT(MolotovBullet, BaseGrenade)
public:
    static constexpr float kThrowSpeed = 25;

    static void Reflect(engine::TypeBuilder<MolotovBullet>&) {}

    void Throw(float strength) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
