#pragma once
// A tank's cannon: a synchronised gun fired by its own animation.
#include "weapons/SyncShootGun.h"

namespace game {

class TankGun : public SyncShootGun {
    TR_COMPONENT(TankGun, SyncShootGun)
public:
    static void Reflect(engine::TypeBuilder<TankGun>&) {}
};

}  // namespace game
