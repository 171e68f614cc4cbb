#pragma once
// Enumerations shared by the match, the network session and the menus. Their numbers are stored
// in room properties and sent in remote calls.
#include <cstdint>

#include "engine/core/Enums.h"

namespace game {

// The game type of a room (a byte in the room properties).
TR_ENUM(GameMode, int, PvP = 0, TeamFight = 1, Sandbox = 2, ZombieSurvival = 3, BattleRoyale = 4,
        FunPhysics = 5)

// Outside TeamFight every character is None.
TR_ENUM(TeamID, int, None = 0, TeamA = 1, TeamB = 2)

}  // namespace game
