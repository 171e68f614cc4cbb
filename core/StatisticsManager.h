#pragma once
// The way to add experience so that listeners (the level widget) hear of it.
#include "engine/core/PerWorld.h"
#include "engine/core/Event.h"

namespace game {

class StatisticsManager {
public:
    StatisticsManager() = delete;

    // Raised after every AddExp.
    static inline engine::PerWorld<engine::Event<>> ExpChanged;

    static void AddExp(int val);
};

}  // namespace game
