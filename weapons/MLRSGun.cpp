#include "weapons/MLRSGun.h"

namespace game {
TR_REGISTER_COMPONENT(MLRSGun)
}  // namespace game
