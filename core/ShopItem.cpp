/*
 * Answers whether a shop item is owned or still closed by level, looking up its bought flag in the
 * world's store on each call.
 */
#include "core/ShopItem.h"

#include "core/DataModel.h"
#include "core/StorageKeys.h"
#include "core/StoredValues.h"
#include "engine/core/World.h"

namespace game {

TR_REGISTER_COMPONENT(ShopItem)

bool ShopItem::IsBought() const {
    if (isFreeGood) return true;
    return ReadStoredInt(GetWorld().Store(), StorageKeys::BoughtFlag(id)) == 1;
}

void ShopItem::SetIsBought(bool bought) const {
    auto& store = GetWorld().Store();
    store.SetInt(StorageKeys::BoughtFlag(id), bought ? 1 : 0);
    store.Save();
}

bool ShopItem::IsLocked() const {
    if (IsBought()) return false;
    // With openingLevel 3, level index 2 is locked and 3 is open.
    return DataModel::PlayerLevelIndex() < openingLevel;
}

}  // namespace game
