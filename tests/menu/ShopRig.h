#pragma once
// The shop of the menu scene as the game ships it, for tests: its controller, list, buttons,
// labels, notice, showroom pivots and the preview character, on a player's installation (see
// MenuLaunch.h).
#include <string>

#include "MenuLaunch.h"

namespace game {
class ShopController;
class PlayerShopPreview;
class PlayerClothingManager;
class ShopItem;
}  // namespace game

namespace economytest {

class ShopTest : public ::testing::Test {
protected:
    void LaunchShop(int frames = 10);
    game::ShopController& Shop();
    game::PlayerShopPreview& Preview();
    game::PlayerClothingManager& PreviewClothes();
    // The list entry of the item with this id in the category shown now; none when absent.
    game::ShopItem* Listed(const std::string& id);
    // Experience enough to be at `level` (from 1).
    void ReachLevel(int level);

    Installation install;
};

}  // namespace economytest
