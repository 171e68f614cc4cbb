#pragma once
// SDL's key codes in our names.
#include "engine/input/KeyCode.h"

namespace engine {

KeyCode KeyFromSdl(int sdlKey);

}  // namespace engine
