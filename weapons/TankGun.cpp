#include "weapons/TankGun.h"

namespace game {
TR_REGISTER_COMPONENT(TankGun)
}  // namespace game
