#pragma once
// A vehicle turret that launches missiles: a synchronised gun fired by its own animation.
#include "weapons/SyncShootGun.h"

namespace game {

class MissileTurretGun : public SyncShootGun {
    TR_COMPONENT(MissileTurretGun, SyncShootGun)
public:
    static void Reflect(engine::TypeBuilder<MissileTurretGun>&) {}
};

}  // namespace game
