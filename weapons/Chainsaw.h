#pragma once
// The chainsaw: a melee weapon with nothing of its own beyond its model, sound and damage.
#include "engine/core/TypeRegistry.h"
#include "weapons/BaseMeleeWeapon.h"

namespace game {

class Chainsaw : public BaseMeleeWeapon {
    TR_COMPONENT(Chainsaw, BaseMeleeWeapon)
public:
    static void Reflect(engine::TypeBuilder<Chainsaw>&) {}
};

}  // namespace game
