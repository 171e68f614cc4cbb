/*
 * Moves the main camera and the preview character to their shop places on showing, then has the
 * shop controller open its current category. Hiding undoes the camera's attachment and lets the
 * controller close down. The controller is looked up through its instance on each call, and
 * without one the camera part still runs.
 */
#include "menu/ShopScreen.h"

#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "menu/PlayerShopPreview.h"
#include "menu/ScreenManager.h"
#include "menu/ShopController.h"

namespace game {

TR_REGISTER_COMPONENT(ShopScreen)

void ShopScreen::Reflect(engine::TypeBuilder<ShopScreen>& t) {
    t.Field("CameraPosForThisScreen", &ShopScreen::CameraPosForThisScreen)
        .Field("playerPosForThisScreen", &ShopScreen::playerPosForThisScreen)
        .Method("OnFreeCoinsBtn", &ShopScreen::OnFreeCoinsBtn)
        .Method("OnCoinsBtn", &ShopScreen::OnCoinsBtn);
}

void ShopScreen::OnShow() {
    if (engine::Transform* pose = CameraPosForThisScreen.Get()) {
        if (engine::Camera* camera = engine::Camera::Main()) {
            engine::Transform& t = camera->GetTransform();
            t.SetPositionAndRotation(pose->Position(), pose->Rotation());
            // The category poses move the camera from here.
            t.SetParent(pose, true);
        }
    }
    ShopController* shop = ShopController::instance;
    // The preview belongs to the controller, so without a controller there is no character to
    // place.
    PlayerShopPreview* preview = shop ? shop->playerShopPreview.Get() : nullptr;
    if (preview) {
        preview->SenAnimStateForShop();
        if (engine::Transform* place = playerPosForThisScreen.Get())
            preview->GetTransform().SetPositionAndRotation(place->Position(), place->Rotation());
    }
    // This comes last because the category poses start from the camera place set above. Passing
    // the controller's own productMode reopens the category it last held.
    if (shop) shop->OnBtnChangeMode(shop->productMode);
}

void ShopScreen::OnHide() {
    if (engine::Camera* camera = engine::Camera::Main()) {
        // A category's camera move still under way would carry the camera off the next screen.
        engine::Tweens::KillAll(camera->GetTransform());
        // OnShow made the camera a child of the shop pose; left there, it would keep following
        // that pose on other screens.
        camera->GetTransform().DetachFromParent();
    }
    if (ShopController* shop = ShopController::instance) {
        shop->OnLeaveShop();
        shop->WearLast();
    }
}

void ShopScreen::OnFreeCoinsBtn() {
    if (ScreenManager* manager = ScreenManager::instance) manager->ShowScreen(manager->freeMoneyScreen.Get());
}

void ShopScreen::OnCoinsBtn() {
    if (ShopController* shop = ShopController::instance) shop->OnGoToBankBtnClick();
}

}  // namespace game
