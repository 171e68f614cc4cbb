#pragma once
// The local player's loadout for a match (shop ids), read from storage when a map scene begins.
#include <string>

#include "engine/core/TypeRegistry.h"

namespace engine {
class KeyValueStore;
}

namespace game {

struct PlayerConfigData {
    TR_RECORD(PlayerConfigData)
    std::string SelectedSkin;
    std::string SelectedGunID;
    std::string HatId;
    std::string ShoesIndex;  // a shop id, despite the name
    std::string SelectedEyesID;
    std::string SelectedSmileID;

    // Fills every field from the player's selection keys.
    void ReadFromStorage(const engine::KeyValueStore& store);

    static void Reflect(engine::RecordBuilder<PlayerConfigData>& r) {
        r.Field("SelectedSkin", &PlayerConfigData::SelectedSkin)
            .Field("SelectedGunID", &PlayerConfigData::SelectedGunID)
            .Field("HatId", &PlayerConfigData::HatId)
            .Field("ShoesIndex", &PlayerConfigData::ShoesIndex)
            .Field("SelectedEyesID", &PlayerConfigData::SelectedEyesID)
            .Field("SelectedSmileID", &PlayerConfigData::SelectedSmileID);
    }
};

}  // namespace game
