#pragma once
// The map's game window as the match controller and the match panels drive it: the team joining
// panel, the connection overlay, the end-of-match tables, the frag counters, the main interface
// and the chat lines. The game window of the map
// scene registers itself in `current` when it is created; without one the controller only logs
// what it would have shown.
#include <string>
#include <vector>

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
    virtual void HideTeamJoiningPanel() = 0;
    virtual void ShowMainUI(bool show) = 0;
    // The chat's current lines, oldest first; the slots beyond them are emptied.
    virtual void SetChatText(const std::vector<std::string>& lines) = 0;
};

}  // namespace game
