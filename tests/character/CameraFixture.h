#pragma once
// The on-foot controls of HudFixture with the player cameras on a main camera, a stand-in game
// window that records the crosshair and the camera layout it is told about, and finger drags
// over the look area.
#include "HudFixture.h"
#include "character/FPSCamera.h"
#include "character/ICharacterWindow.h"
#include "character/TPSCamera.h"

namespace chartest {

class TestCharacterWindow : public engine::Component, public game::ICharacterWindow {
    TR_COMPONENT(TestCharacterWindow, engine::Component)
public:
    engine::Vec2 aim{640, 360};
    bool highlighted = false;
    int highlights = 0;
    int fpsLayouts = 0;
    int tpsLayouts = 0;

    static void Reflect(engine::TypeBuilder<TestCharacterWindow>&) {}
    void OnCreate() override { current = engine::Ref<game::ICharacterWindow>(this); }

    engine::Vec2 AimScreenPosition() const override { return aim; }
    void HighlightAim() override {
        highlighted = true;
        ++highlights;
    }
    void DeHighlightAim() override { highlighted = false; }
    void OnEnterFPSCameraMode() override { ++fpsLayouts; }
    void OnEnterTPSCameraMode() override { ++tpsLayouts; }
    void HideWaitingForOtherPlayersPanel() override {}
    void ShowDamageFX() override {}
    void SetYourLastEnemyName(const std::string&) override {}
    void ShowGetInCarBtn() override {}
    void HideGetInCarBtn() override {}
    void UpdateHP(float) override {}
};

class CameraTest : public HudTest {
protected:
    void SetUp() override;

    // The main camera with both player cameras, the one or the other enabled, and frames until
    // the enabled one has found the local player.
    // The main camera with both player cameras, stepped `settleFrames` frames.
    void Rig(bool thirdPerson, int settleFrames = 4);
    // A finger dragged over the look area above the buttons by `perFrame` pixels (at most 20)
    // each frame, lifted and put down again every 10 frames.
    void Drag(engine::Vec2 perFrame, int frames);

    TestCharacterWindow* characterWindow = nullptr;
    engine::Entity* mainCamera = nullptr;
    engine::Camera* camera = nullptr;
    game::TPSCamera* tps = nullptr;
    game::FPSCamera* fps = nullptr;
};

}  // namespace chartest
