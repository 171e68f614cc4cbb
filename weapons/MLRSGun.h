#pragma once
// A vehicle's rocket battery: a simple gun fired by its own animation, every client making its
// own rockets.
#include "weapons/BaseWeaponScript.h"

namespace game {

class MLRSGun : public BaseWeaponScript {
    TR_COMPONENT(MLRSGun, BaseWeaponScript)
public:
    static void Reflect(engine::TypeBuilder<MLRSGun>&) {}
};

}  // namespace game
