#include "core/GameConfigData.h"

namespace game {

GameMode GameConfigData::gameMode() const {
    // Until the network session installs its selection nothing was chosen: the first game type.
    return gameModeSource ? gameModeSource() : GameMode::PvP;
}

}  // namespace game
