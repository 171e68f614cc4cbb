/*
 * Registers the turret gun, whose behaviour all comes from SyncShootGun.
 */
#include "weapons/MissileTurretGun.h"

namespace game {
TR_REGISTER_COMPONENT(MissileTurretGun)
}  // namespace game
