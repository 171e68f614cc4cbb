#include "core/DamageReciver2.h"

#include "core/IDestroyable.h"
#include "engine/core/Entity.h"

namespace game {

TR_REGISTER_COMPONENT(DamageReciver2)

void DamageReciver2::Reflect(engine::TypeBuilder<DamageReciver2>&) {}

void DamageReciver2::Start() {
    myTarget = GetEntity().GetComponent<IDestroyable>();
}

IDestroyable* DamageReciver2::Target() {
    // A hit in the receiver's first frame, before it started, still finds its target.
    if (!myTarget && !HasStarted()) myTarget = GetEntity().GetComponent<IDestroyable>();
    return myTarget.Get();
}

void DamageReciver2::Damage(float dmg, int fromWhom) {
    if (IDestroyable* target = Target()) target->ApplyDamage(dmg, fromWhom);
}

void DamageReciver2::Heal(float val) {
    if (IDestroyable* target = Target()) target->ApplyHeal(val);
}

}  // namespace game
