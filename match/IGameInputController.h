#pragma once
// The on-foot input controller as the match uses it: at a match end every held control is let
// go. The controller registers itself in `current`; without one there is nothing to release.
#include "engine/core/Object.h"
#include "engine/core/PerWorld.h"

namespace game {

class IGameInputController {
public:
    virtual ~IGameInputController() = default;

    static inline engine::PerWorld<engine::Ref<IGameInputController>> current;

    virtual void StopAll() = 0;
};

}  // namespace game
