#pragma once
// The map's game window as the match controller drives it: the team joining panel, the
// connection overlay, the end-of-match tables and the frag counters. The game window of the map
// scene registers itself in `current` when it is created; without one the controller only logs
// what it would have shown.
#include "engine/core/Object.h"
#include "engine/core/PerWorld.h"

namespace game {

class IGameWindow {
public:
    virtual ~IGameWindow() = default;

    static inline engine::PerWorld<engine::Ref<IGameWindow>> current;

    virtual void ShowTeamJoiningPanel() = 0;
    virtual void HideNetworkConnectionPanel() = 0;
    virtual void OnMatchFinished() = 0;
    virtual void OnContinurGame() = 0;
    virtual void UpdateFragsCount() = 0;
};

}  // namespace game
