#pragma once
// The names of game modes and maps as the player reads them, in the current language. A mode or
// map this game does not know (a newer room's) reads as its number.
#include <string>

#include "core/CatalogueEnums.h"
#include "core/GameEnums.h"

namespace game {

std::string ShownModeName(GameMode mode);
std::string ShownMapName(MapID map);

// The text keys of these names ("team_fight", "map_City").
std::string ModeNameKey(GameMode mode);
std::string MapNameKey(MapID map);

}  // namespace game
