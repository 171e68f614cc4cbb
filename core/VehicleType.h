#pragma once
// The kinds of vehicle; the value is stored in the vehicle templates.
#include "engine/core/Enums.h"

namespace game {

TR_ENUM(VehicleType, int, Car = 0, Moto = 1, Heli = 2, Plane = 3, Horse = 4)

}  // namespace game
