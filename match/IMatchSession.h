#pragma once
// The network session as a map scene sees it: the choices that brought the player into this
// room (saved game, chosen team) and the word that the map is being left. The session registers
// itself in `current`; a map opened without one plays a fresh game with no team.
#include "core/GameEnums.h"
#include "engine/core/Object.h"
#include "engine/core/PerWorld.h"

namespace game {

class IMatchSession {
public:
    virtual ~IMatchSession() = default;

    static inline engine::PerWorld<engine::Ref<IMatchSession>> current;

    virtual bool IsSavedGameRoom() const = 0;
    virtual TeamID SelectedTeam() const = 0;
    virtual void OnGameSceneLeave() = 0;
};

}  // namespace game
