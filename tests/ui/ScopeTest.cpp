// The vehicle switcher shows the scope overlay exactly while the first-person camera looks
// through its zoom: on from the zoom button, off again from it and from a camera switch.
#include <gtest/gtest.h>

#include <string>

#include "WindowFixture.h"
#include "character/FPSCamera.h"
#include "character/TPSCamera.h"
#include "engine/core/Entity.h"
#include "vehicles/CarOrPlayerSwitcher.h"
#include "weapons/PlayerWeaponManager.h"

namespace uitest {
namespace {

class Scope : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The first-person camera waits for the character's weapons.
        player->GetEntity().AddComponent<game::PlayerWeaponManager>();
        world.Templates().AddFromJson("ScopeCamera", R"({"tag": "MainCamera", "components": [
            {"type": "Camera", "fieldOfView": 55},
            {"type": "TPSCamera", "enabled": false, "obstaclesLayerCast": ["Default"]},
            {"type": "FPSCamera"}]})");
        engine::Entity* camera = world.InstantiateTemplate("ScopeCamera");
        ASSERT_NE(camera, nullptr);
        fps = camera->GetComponent<game::FPSCamera>();
        switcher = world.CreateEntity("Switcher")->AddComponent<game::CarOrPlayerSwitcher>();
        switcher->activeCamera = fps;
        Step(5);
        ASSERT_TRUE(fps->IsOpened());
    }
    bool ScopeShown() { return Shown("MainUI/SniperAimPanel"); }
    game::FPSCamera* fps = nullptr;
    game::CarOrPlayerSwitcher* switcher = nullptr;
};

TEST_F(Scope, TheZoomButtonShowsTheScopeAndTakesItAwayAgain) {
    EXPECT_FALSE(ScopeShown());
    switcher->SwitchCameraToSniperMode();
    EXPECT_TRUE(fps->isInSniperMode);
    EXPECT_TRUE(ScopeShown());
    switcher->SwitchCameraToSniperMode();
    EXPECT_FALSE(fps->isInSniperMode);
    EXPECT_FALSE(ScopeShown());
}

TEST_F(Scope, SwitchingToThirdPersonTakesTheScopeAway) {
    switcher->SwitchCameraToSniperMode();
    ASSERT_TRUE(ScopeShown());
    switcher->TottleCameras();
    EXPECT_FALSE(ScopeShown());
}

}  // namespace
}  // namespace uitest
