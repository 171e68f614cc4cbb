#pragma once
// The catalogue's part of every object the sandbox can spawn: where it sits in the inventory and
// the template it comes from. The sandbox's held-object behaviour builds on it.
#include <cstdint>
#include <string>

#include "core/CatalogueEnums.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"

namespace game {

class InventoryItem : public engine::Component {
    TR_COMPONENT(InventoryItem, engine::Component)
public:
    std::uint8_t id = 0;          // position within its category, numbered by the catalogue
    std::uint8_t categoryId = 0;  // id of its InventoryCategory
    InventoryCategoryType category = InventoryCategoryType::Props;
    engine::Vec3 pos;        // saved-game position
    engine::Vec3 rot;        // saved-game Euler angles in degrees
    std::int32_t order = 0;  // higher comes first in its category
    std::string _prefabName;

    // The template name: _prefabName when set, else the object's name with every "(Clone)" and
    // every blank removed (a copy named "Box(Clone)" gives "Box").
    std::string prefabName() const;
    void SetPrefabName(std::string name) { _prefabName = std::move(name); }

    static void Reflect(engine::TypeBuilder<InventoryItem>& t) {
        t.Field("id", &InventoryItem::id)
            .Field("categoryId", &InventoryItem::categoryId)
            .Field("category", &InventoryItem::category)
            .Field("pos", &InventoryItem::pos)
            .Field("rot", &InventoryItem::rot)
            .Field("order", &InventoryItem::order)
            .Field("_prefabName", &InventoryItem::_prefabName);
    }
};

}  // namespace game
