/*
 * Starts a player's installation, brings up the shop screen and hands tests direct references into
 * the live shop. LaunchShop has to run first, because the accessors dereference the controller
 * instance and its preview without checking them.
 */
#include <gtest/gtest.h>

#include "ShopRig.h"


#include "core/DataModel.h"
#include "core/ShopItem.h"
#include "core/StorageKeys.h"
#include "menu/PlayerClothingManager.h"
#include "menu/PlayerShopPreview.h"
#include "menu/ScreenManager.h"
#include "menu/ShopController.h"

namespace economytest {

void ShopTest::LaunchShop(int frames) {
    install.Launch(frames);
    // Opened as the main menu's Shop button opens it.
    ASSERT_NE(game::ScreenManager::instance.Get(), nullptr);
    game::ScreenManager::instance->ShowScreenNamed("shopScreen");
    install.Step();
    ASSERT_NE(game::ShopController::instance.Get(), nullptr);
    ASSERT_NE(game::ShopController::instance->playerShopPreview.Get(), nullptr);
}

game::ShopController& ShopTest::Shop() {
    return *game::ShopController::instance;
}

game::PlayerShopPreview& ShopTest::Preview() {
    return *Shop().playerShopPreview;
}

game::PlayerClothingManager& ShopTest::PreviewClothes() {
    return *Preview().Clothing();
}

game::ShopItem* ShopTest::Listed(const std::string& id) {
    for (auto& item : Shop().tempList)
        if (item && item->id == id) return item.Get();
    return nullptr;
}

// playerExpLevels starts with the threshold of level 2, so level 2 reads index 0 and level 3 index
// 1; level 1 needs none. The table comes from DataModel's instance, so launch first.
void ShopTest::ReachLevel(int level) {
    int exp = level <= 1 ? 0 : game::DataModel::instance->playerExpLevels[level - 2];
    install.World().Store().SetInt(game::StorageKeys::PlayerExp, exp);
}

}  // namespace economytest
