#pragma once
// The names of game modes, maps and items as the player reads them, in the current language. A
// mode or map this game does not know (a newer room's) reads as its number.
#include <string>
#include <string_view>

#include "core/CatalogueEnums.h"
#include "core/GameEnums.h"

namespace game {

std::string ShownModeName(GameMode mode);
std::string ShownMapName(MapID map);

// The text keys of these names ("team_fight", "map_City").
std::string ModeNameKey(GameMode mode);
std::string MapNameKey(MapID map);

// The text of `key` in the current language; `fallback` when the table lacks the key.
std::string ShownText(const std::string& key, const std::string& fallback);

// The key of a shop item's name ("item_skin_tomato"), of a sandbox inventory item's
// ("inv_Prop_TrafficCone", by its template) and of an inventory category's ("inv_category_Pets").
std::string ShopItemNameKey(std::string_view shopId);
std::string InventoryItemNameKey(std::string_view templateName);
std::string InventoryCategoryNameKey(InventoryCategoryType type);

}  // namespace game
