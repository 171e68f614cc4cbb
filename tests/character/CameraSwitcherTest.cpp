// The switch between the on-foot cameras: the camera button's toggle between third and first
// person, the sniper zoom from either, and getting into and out of a vehicle.
#include <string>
#include <vector>

#include "CameraFixture.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "match/GameController.h"
#include "vehicles/CarOrPlayerSwitcher.h"
#include "vehicles/Vehicle.h"

using namespace chartest;
using game::CameraMode;

namespace {

class CameraSwitch : public CameraTest {
protected:
    void RigWithSwitcher(bool thirdPerson, int settleFrames = 4) {
        Rig(thirdPerson, settleFrames);
        switcher = world.CreateEntity("Switcher")->AddComponent<game::CarOrPlayerSwitcher>();
    }
    void Tap(const std::string& button) {
        Finger(7, engine::TouchPhase::Began, CentreOf(button));
        Step();
        Finger(7, engine::TouchPhase::Ended, CentreOf(button));
        Step();
    }
    // The view is in first person: the camera in the head, the zoom as given.
    void ExpectFirstPerson(bool zoomed) {
        EXPECT_TRUE(fps->IsEnabled());
        EXPECT_FALSE(tps->IsEnabled());
        EXPECT_EQ(match->cameraMode, CameraMode::FPS);
        EXPECT_EQ(switcher->activeCamera.Get(), fps);
        EXPECT_EQ(mainCamera->GetTransform().Parent(), player->FPSCameraPosition.Get());
        EXPECT_EQ(fps->isInSniperMode, zoomed);
        EXPECT_FLOAT_EQ(camera->fieldOfView, zoomed ? 20 : 65);
    }
    void ExpectThirdPerson() {
        EXPECT_TRUE(tps->IsEnabled());
        EXPECT_FALSE(fps->IsEnabled());
        EXPECT_EQ(match->cameraMode, CameraMode::TPS);
        EXPECT_EQ(switcher->activeCamera.Get(), tps);
        EXPECT_EQ(mainCamera->GetTransform().Parent(), tps->pivot.Get());
        EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
    }

    game::CarOrPlayerSwitcher* switcher = nullptr;
};

TEST_F(CameraSwitch, RegistersAsTheScenesSwitcher) {
    RigWithSwitcher(true);
    EXPECT_EQ(game::ICarOrPlayerSwitcher::current->Get(), switcher);
    EXPECT_EQ(switcher->tpsCam.Get(), tps);
    EXPECT_EQ(switcher->fpsCam.Get(), fps);
    EXPECT_EQ(switcher->activeCamera.Get(), tps);
}

// Pressed while the third-person camera is still setting itself up, a toggle would leave both
// cameras driving once that set-up ends; it waits instead.
TEST_F(CameraSwitch, ATogglePressedBeforeTheCamerasAreSetUpIsIgnored) {
    RigWithSwitcher(true, 0);
    switcher->TottleCameras();
    switcher->SwitchCameraToSniperMode();
    Step(4);
    ExpectThirdPerson();
    Tap("Camera");
    Step(3);
    ExpectFirstPerson(false);
}

TEST_F(CameraSwitch, TheCameraButtonTogglesThirdAndFirstPerson) {
    RigWithSwitcher(true);
    ExpectThirdPerson();
    // The first time in first person its camera also finds the player: give it a few frames.
    const std::vector<CameraMode> modes{CameraMode::FPS, CameraMode::TPS, CameraMode::FPS,
                                        CameraMode::TPS};
    for (size_t i = 0; i < modes.size(); ++i) {
        SCOPED_TRACE("tap " + std::to_string(i + 1));
        Tap("Camera");
        Step(3);
        if (modes[i] == CameraMode::FPS)
            ExpectFirstPerson(false);
        else
            ExpectThirdPerson();
        EXPECT_EQ(switcher->previousCamera.Get(), modes[i] == CameraMode::FPS
                                                      ? static_cast<game::BaseCamera*>(tps)
                                                      : static_cast<game::BaseCamera*>(fps));
    }
}

TEST_F(CameraSwitch, TheZoomFromThirdPersonGoesToFirstPersonAndBack) {
    RigWithSwitcher(true);
    Tap("Sniper");
    Step(3);
    ExpectFirstPerson(true);
    EXPECT_FLOAT_EQ(fps->sencitivity, 0.25f);
    Tap("Sniper");
    Step(3);
    ExpectThirdPerson();
    EXPECT_FALSE(fps->isInSniperMode);
    EXPECT_FLOAT_EQ(fps->sencitivity, 0.65f);
}

TEST_F(CameraSwitch, TheZoomInFirstPersonStaysInFirstPerson) {
    RigWithSwitcher(false);
    Tap("Sniper");
    ExpectFirstPerson(true);
    Tap("Sniper");
    Step(3);
    ExpectFirstPerson(false);
}

TEST_F(CameraSwitch, AZoomLeftOnComesBackOnWithTheSniperButton) {
    RigWithSwitcher(false);
    Tap("Sniper");
    Tap("Camera");  // away to third person with the zoom still on
    Step(3);
    ExpectThirdPerson();
    Tap("Sniper");
    Step(3);
    ExpectFirstPerson(true);
}

TEST_F(CameraSwitch, GettingInTurnsTheOnFootCamerasOffAndGettingOutComesBackInFirstPerson) {
    RigWithSwitcher(true);
    Tap("GetIn");
    EXPECT_TRUE(tps->IsEnabled()) << "no vehicle at hand: nothing happens";
    EXPECT_FALSE(player->isInCar);

    engine::Entity* car = world.CreateEntity("Car");
    player->triggerdCar = car->AddComponent<game::Vehicle>();
    Tap("GetIn");
    EXPECT_TRUE(player->isInCar);
    EXPECT_FALSE(tps->IsEnabled());
    EXPECT_FALSE(fps->IsEnabled());
    EXPECT_EQ(switcher->activeCamera.Get(), nullptr);
    Tap("Camera");
    Step(3);
    EXPECT_FALSE(tps->IsEnabled()) << "in a vehicle the toggle leaves the on-foot cameras off";
    EXPECT_FALSE(fps->IsEnabled());

    Tap("GetOut");
    Step(3);
    EXPECT_FALSE(player->isInCar);
    ExpectFirstPerson(false);
}

}  // namespace
