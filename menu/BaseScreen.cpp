/*
 * Shows and hides a menu panel and brings the camera to its pose. Show activates the panel,
 * centres it, moves the camera and then calls the OnShow hook; going back asks ScreenManager to
 * hide the panel, and does nothing without a manager.
 */
#include "menu/BaseScreen.h"

#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "menu/MenuCameraMover.h"
#include "menu/ScreenManager.h"

namespace game {

TR_REGISTER_COMPONENT(BaseScreen)
TR_REGISTER_COMPONENT(HighscoresScreen)

void BaseScreen::Reflect(engine::TypeBuilder<BaseScreen>& t) {
    t.Field("previousScreen", &BaseScreen::previousScreen)
        .Field("cameraPose", &BaseScreen::cameraPose)
        .Method("MoveToPreviousScreen", &BaseScreen::MoveToPreviousScreen)
        .Method("MoveToNextScreen", &BaseScreen::MoveToNextScreen)
        .Method("OnBackButtonClick", &BaseScreen::OnBackButtonClick);
}

void BaseScreen::MoveToPreviousScreen() {
    if (ScreenManager* manager = ScreenManager::instance) manager->HideScreen(this);
}

void BaseScreen::OnBackButtonClick() {
    // Goes through the virtual method, so a screen that overrides MoveToPreviousScreen changes its
    // Back button too.
    MoveToPreviousScreen();
}

void BaseScreen::Show() {
    // Activated before OnShow, so the hook can start routines on the screen; Hide likewise
    // deactivates first, so OnHide runs on an inactive entity.
    GetEntity().SetActive(true);
    GetTransform().SetLocalPosition({0, 0, 0});
    if (cameraPose) PutCameraAt(cameraPose.Get());
    OnShow();
}

void BaseScreen::Hide() {
    GetEntity().SetActive(false);
    OnHide();
}

void BaseScreen::PutCameraAt(engine::Transform* pose) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera || !pose) return;
    engine::Transform& t = camera->GetTransform();
    // The pose is given in world space, and a parent left in place would go on carrying the camera
    // along with it.
    t.DetachFromParent();
    if (auto* mover = camera->GetComponent<MenuCameraMover>()) {
        mover->MoveTo(pose->Position(), pose->Rotation());
        return;
    }
    t.SetPositionAndRotation(pose->Position(), pose->Rotation());
}

}  // namespace game
