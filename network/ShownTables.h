#pragma once
// What the end-of-match tables showed and paid on this client, kept for the run's summary and
// for anyone who wants to read a past result.
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "engine/core/PerWorld.h"

namespace game {

struct ShownTableRow {
    std::string name;
    TeamID team = TeamID::None;
    int frags = 0;
    int reward = 0;
    bool isMine = false;
};

struct ShownTable {
    GameMode mode = GameMode::PvP;
    std::vector<ShownTableRow> rows;  // in the order shown (team A's list first in TeamFight)
    TeamID winner = TeamID::None;     // None: a draw (and in PvP, where no side wins)
    int coins = 0;                    // paid to the local player
    int experience = 0;
    int place = 0;  // the local player's place, 0 without a row
};

struct ShownTables {
    static inline engine::PerWorld<std::vector<ShownTable>> log;
};

}  // namespace game
