#pragma once
// The configuration of the next match: period length, the saved world to rebuild, the game type.
#include <functional>

#include "core/GameEnums.h"
#include "core/SavedGameInfo.h"
#include "engine/core/TypeRegistry.h"

namespace game {

struct GameConfigData {
    TR_RECORD(GameConfigData)
    double levelDuration = 200;  // seconds of one match period
    SavedGameInfo savedGame;

    // The game type selected for the network room.
    GameMode gameMode() const;

    // Where gameMode() reads from: the network session installs its selection here.
    static inline std::function<GameMode()> gameModeSource;

    static void Reflect(engine::RecordBuilder<GameConfigData>& r) {
        r.Field("levelDuration", &GameConfigData::levelDuration)
            .Field("savedGame", &GameConfigData::savedGame);
    }
};

}  // namespace game
