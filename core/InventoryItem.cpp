/*
 * Works out an item's template name, preferring the stored one over the object's name.
 */
#include "core/InventoryItem.h"

#include "engine/core/Entity.h"

namespace game {

TR_REGISTER_COMPONENT(InventoryItem)

std::string InventoryItem::prefabName() const {
    if (!_prefabName.empty()) return _prefabName;
    std::string name = GetEntity().name;
    const std::string clone = "(Clone)";
    // Loops until no marker is left, so "Box(Clone)(Clone)" also gives "Box".
    for (size_t at; (at = name.find(clone)) != std::string::npos;) name.erase(at, clone.size());
    std::erase(name, ' ');
    return name;
}

}  // namespace game
