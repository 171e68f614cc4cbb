#pragma once
// A saved sandbox world as the match needs it to rebuild the world: its title, its map scene and
// its objects.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/CatalogueEnums.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"

namespace game {

// One saved object: the plain-data form of an InventoryItem.
struct InventoryItemRecord {
    TR_RECORD(InventoryItemRecord)
    std::uint8_t id = 0;
    std::uint8_t categoryId = 0;
    InventoryCategoryType category = InventoryCategoryType::Props;
    std::string prefabName;
    engine::Vec3 pos;
    engine::Vec3 rot;  // Euler angles in degrees

    static void Reflect(engine::RecordBuilder<InventoryItemRecord>& r) {
        r.Field("id", &InventoryItemRecord::id)
            .Field("categoryId", &InventoryItemRecord::categoryId)
            .Field("category", &InventoryItemRecord::category)
            .Field("prefabName", &InventoryItemRecord::prefabName)
            .Field("pos", &InventoryItemRecord::pos)
            .Field("rot", &InventoryItemRecord::rot);
    }
};

struct SavedGameInfo {
    TR_RECORD(SavedGameInfo)
    std::string gameTitle;
    std::string sceneName;
    // Set only while a saved game is being started; none for a fresh game.
    std::optional<std::vector<InventoryItemRecord>> items;

    static void Reflect(engine::RecordBuilder<SavedGameInfo>& r) {
        r.Field("gameTitle", &SavedGameInfo::gameTitle)
            .Field("sceneName", &SavedGameInfo::sceneName);
    }
};

}  // namespace game
