#pragma once
// What the shop sells, category by category, in catalogue order, and what of it the player owns.
#include <string>
#include <vector>

#include "menu/ProductMode.h"

namespace game {

class PlayerWeaponManager;
class ShopItem;

namespace ShopCatalogue {

// The items of one category; the guns are those of `guns` (none: no guns).
std::vector<ShopItem*> ItemsOf(ProductMode mode, PlayerWeaponManager* guns);

// The shop ids of everything bought or free, category by category in the order of ProductMode.
std::vector<std::string> OwnedShopIds(PlayerWeaponManager* guns);

}  // namespace ShopCatalogue

}  // namespace game
