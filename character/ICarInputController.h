#pragma once
// The car controls of a map scene as the game window switches them: the leave button, the
// driving buttons (only for the driver) and the car input itself. The car input registers itself
// in `current`; without one the window switches only its own panels.
#include "engine/core/Object.h"
#include "engine/core/PerWorld.h"

namespace game {

class ICarInputController {
public:
    virtual ~ICarInputController() = default;

    static inline engine::PerWorld<engine::Ref<ICarInputController>> current;

    virtual void EnterCarMode(bool asPassenger) = 0;
    virtual void EnterPlayerMode() = 0;
};

}  // namespace game
