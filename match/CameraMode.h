#pragma once
// The player camera in use: first person or third person. Stored by the match controller,
// written by the player cameras, read by the character.
#include "engine/core/Enums.h"

namespace game {

TR_ENUM(CameraMode, int, FPS = 0, TPS = 1)

}  // namespace game
