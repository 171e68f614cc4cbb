#pragma once
// The pause window of a map scene, opened by the Escape (back) key. The game window registers
// itself in `current`; without one the key only logs.
#include "engine/core/Object.h"
#include "engine/core/PerWorld.h"

namespace game {

class IPauseMenu {
public:
    virtual ~IPauseMenu() = default;

    static inline engine::PerWorld<engine::Ref<IPauseMenu>> current;

    virtual void OnPause() = 0;
};

}  // namespace game
