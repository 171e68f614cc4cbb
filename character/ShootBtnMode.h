#pragma once
// When the shoot button fires: as it goes down (and stops as it comes up), or as it comes up.
#include "engine/core/Enums.h"

namespace game {

TR_ENUM(ShootBtnMode, int, ShootOnDown = 0, ShootOnUp = 1)

}  // namespace game
