#pragma once
// A thrown bottle: it tumbles and bounces for a few seconds and hurts whatever it strikes, once
// for every bounce.
#include "weapons/BaseGrenade.h"

namespace game {

class BotteBullet : public BaseGrenade {
    TR_COMPONENT(BotteBullet, BaseGrenade)
public:
    static constexpr float kThrowSpeed = 10;
    static constexpr float kLifeSeconds = 4.15f;

    static void Reflect(engine::TypeBuilder<BotteBullet>&) {}

    void Start() override;
    void Throw(float strength) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
