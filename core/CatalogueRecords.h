#pragma once
// Plain catalogue records set in content: wheel models, maps and sandbox inventory categories.
#include <cstdint>
#include <string>
#include <vector>

#include "core/CatalogueEnums.h"
#include "engine/core/Assets.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Sprite;
}

namespace game {

struct WheelItem {
    TR_RECORD(WheelItem)
    WheelType type = WheelType::Wheel1;
    engine::TemplateRef prefab;

    static void Reflect(engine::RecordBuilder<WheelItem>& r) {
        r.Field("type", &WheelItem::type).Field("prefab", &WheelItem::prefab);
    }
};

struct Map {
    TR_RECORD(Map)
    MapID mapID = MapID::MilitaryBase;
    std::string name;  // shown to the player
    engine::AssetRef<engine::Sprite> icon;
    float order = 0;  // higher is listed first
    bool isZombie = false;

    static void Reflect(engine::RecordBuilder<Map>& r) {
        r.Field("mapID", &Map::mapID)
            .Field("name", &Map::name)
            .Field("icon", &Map::icon)
            .Field("order", &Map::order)
            .Field("isZombie", &Map::isZombie);
    }
};

struct InventoryCategory {
    TR_RECORD(InventoryCategory)
    std::uint8_t id = 0;
    InventoryCategoryType categoryType = InventoryCategoryType::Props;
    engine::AssetRef<engine::Sprite> icon;
    std::string name;
    // Templates of the spawnable objects (each carries an InventoryItem); sorted by their order
    // once the catalogue has loaded.
    std::vector<engine::TemplateRef> items;

    static void Reflect(engine::RecordBuilder<InventoryCategory>& r) {
        r.Field("id", &InventoryCategory::id)
            .Field("categoryType", &InventoryCategory::categoryType)
            .Field("icon", &InventoryCategory::icon)
            .Field("name", &InventoryCategory::name)
            .Field("items", &InventoryCategory::items);
    }
};

}  // namespace game
