#pragma once
// A flying shell that blows up at its first solid contact and damages every receiver around it,
// except those of its shooter. Every client shows it; only the shooter's own copy deals damage.
#include "weapons/BaseBulletScript.h"

namespace game {

class Missile : public BaseBulletScript {
    TR_COMPONENT(Missile, BaseBulletScript)
public:
    float damageRadius = 5;

    static void Reflect(engine::TypeBuilder<Missile>& t) {
        t.Field("damageRadius", &Missile::damageRadius);
    }

    void OnTriggerEnter(engine::Collider& other) override;
    void ShowBulletBoom() override;
    void DamageInRadius();
};

}  // namespace game
