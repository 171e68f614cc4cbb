#pragma once
// The menu screen that hosts the shop: the camera and the preview character take their shop
// places while it shows, and what was only tried on is taken off when it hides.
#include "engine/core/Object.h"
#include "menu/BaseScreen.h"

namespace game {

class ShopScreen : public BaseScreen {
    TR_COMPONENT(ShopScreen, BaseScreen)
public:
    engine::Ref<engine::Transform> CameraPosForThisScreen;
    engine::Ref<engine::Transform> playerPosForThisScreen;

    static void Reflect(engine::TypeBuilder<ShopScreen>& t);

    void OnShow() override;
    void OnHide() override;
    void OnFreeCoinsBtn();
    void OnCoinsBtn();
};

}  // namespace game
