#pragma once
// Sits next to a damageable thing's collider and forwards hits and heals to the IDestroyable of
// the same object. Weapons hit receivers, never characters or vehicles directly.
#include "core/IDamageReciver.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class IDestroyable;

class DamageReciver2 : public engine::Component, public IDamageReciver {
    TR_COMPONENT(DamageReciver2, engine::Component)
public:
    engine::Ref<IDestroyable> myTarget;

    static void Reflect(engine::TypeBuilder<DamageReciver2>& t);

    void Start() override;

    void Damage(float dmg, int fromWhom) override;
    void Heal(float val) override;

private:
    IDestroyable* Target();
};

}  // namespace game
