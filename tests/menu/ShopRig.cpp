#include <gtest/gtest.h>

#include "ShopRig.h"

#include <fstream>
#include <sstream>

#include "core/DataModel.h"
#include "core/ShopItem.h"
#include "core/StorageKeys.h"
#include "menu/PlayerClothingManager.h"
#include "menu/PlayerShopPreview.h"
#include "menu/ShopController.h"

namespace economytest {

namespace {

constexpr const char* kItemButton = R"({
  "name": "TestShopItemButton",
  "components": [{ "type": "Button" },
                 { "type": "ShopItemButton", "icon": "Icon", "lockImg": "Lock",
                   "openeingLevelText": "Lock/Level" }],
  "children": [{ "name": "Icon", "components": [{ "type": "Image" }] },
               { "name": "Lock", "components": [{ "type": "Image" }],
                 "children": [{ "name": "Level", "components": [{ "type": "Text" }] }] }]
})";

constexpr const char* kShopObjects = R"(,
    { "name": "Shop",
      "components": [{ "type": "ShopController", "scrollViewContent": "Shop/List",
        "ShopItemButtonPrefab": "TestShopItemButton", "playerShopPreview": "Preview",
        "BuyButton": "Shop/Buy", "ApplyButton": "Shop/Apply", "BalanceLabel": "Shop/Balance",
        "PriceLabel": "Shop/Price", "ApplyBtnLabel": "Shop/Apply/Label",
        "NotEnoughMoneyPanel": "Shop/NotEnough", "shopCarPivot": "Shop/CarPivot",
        "shopPetPivot": "Shop/PetPivot", "shopBogyguardPivot": "Shop/GuardPivot",
        "mainCamPosForGeneralMode": "Shop/GeneralView", "mainCamPosForVehicleMode": "Shop/VehicleView",
        "mainCamPosForGuardMode": "Shop/GuardView", "carsCamera": "Shop/CarsCamera",
        "mainCamera": "Camera" }],
      "children": [
        { "name": "List" },
        { "name": "Buy", "components": [{ "type": "Button",
            "onClick": [{ "target": "Shop", "method": "OmBuyBtnClick" }] }] },
        { "name": "Apply", "components": [{ "type": "Button",
            "onClick": [{ "target": "Shop", "method": "OmApplyBtnClick" }] }],
          "children": [{ "name": "Label", "components": [{ "type": "Text" }] }] },
        { "name": "Balance", "components": [{ "type": "Text" }] },
        { "name": "Price", "components": [{ "type": "Text" }] },
        { "name": "NotEnough", "active": false, "components": [{ "type": "NotEnoughMoneyPanel" }],
          "children": [{ "name": "Ok", "components": [{ "type": "Button",
            "onClick": [{ "target": "Shop/NotEnough", "method": "OnOkClick" }] }] }] },
        { "name": "CarPivot", "position": [6, 0, 0] },
        { "name": "PetPivot", "position": [5, 0, 1] },
        { "name": "GuardPivot", "position": [-5, 0, 1] },
        { "name": "GeneralView", "position": [0, 2, -6] },
        { "name": "VehicleView", "position": [6, 3, -8] },
        { "name": "GuardView", "position": [-5, 2, -6] },
        { "name": "CarsCamera", "active": false }
      ] },
    { "name": "Camera" },
    { "template": "PlayerShopPreview", "name": "Preview" }
  ]
})";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

void AddShopToMenu(engine::World& world) {
    ASSERT_TRUE(world.Templates().AddFromJson("TestShopItemButton", kItemButton));
    std::string menu = ReadFile(world.ContentDir() + "/scenes/MainMenu.json");
    // The shop's objects join the scene's list of objects.
    size_t end = menu.rfind(']');
    ASSERT_NE(end, std::string::npos);
    menu = menu.substr(0, end);
    while (!menu.empty() && std::isspace(static_cast<unsigned char>(menu.back()))) menu.pop_back();
    world.Scenes().AddScene("MainMenu", menu + kShopObjects);
}

void ShopTest::LaunchShop(int frames) {
    install.Launch(frames, [](engine::World& world) { AddShopToMenu(world); });
    ASSERT_NE(game::ShopController::instance.Get(), nullptr);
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

void ShopTest::ReachLevel(int level) {
    int exp = level <= 1 ? 0 : game::DataModel::instance->playerExpLevels[level - 2];
    install.World().Store().SetInt(game::StorageKeys::PlayerExp, exp);
}

}  // namespace economytest
