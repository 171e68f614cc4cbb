#pragma once
// The players of an end-of-match table: every other player, then the local player, best frags
// first. Equal frags go by name, so that every client lists the players in the same order.
#include <string>
#include <vector>

#include "core/GameEnums.h"

namespace game {

class GameController;

struct PlayerStruct {
    std::string name;
    int frags = 0;
    bool isMine = false;
    TeamID team = TeamID::None;
};

std::vector<PlayerStruct> CollectResultRows(const GameController& match);
void SortByFrags(std::vector<PlayerStruct>& rows);

}  // namespace game
