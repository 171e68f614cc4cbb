/*
 * Carries out the pause window's buttons: leaving for the main menu, hiding the window's own
 * entity, and showing or hiding the save panel. The window is published through instance while it
 * exists.
 */
#include "sandbox/PauseWindow.h"

#include "engine/core/Entity.h"
#include "match/GameController.h"
#include "network/MultiplayerController.h"

namespace game {

TR_REGISTER_COMPONENT(PauseWindow)

void PauseWindow::Reflect(engine::TypeBuilder<PauseWindow>& t) {
    t.Field("saveGamePanel", &PauseWindow::saveGamePanel)
        .Field("saveGameBtn", &PauseWindow::saveGameBtn)
        .Method("OnLoadMenu", &PauseWindow::OnLoadMenu)
        .Method("OnResume", &PauseWindow::OnResume)
        .Method("ShowSaveGamePanel", &PauseWindow::ShowSaveGamePanel)
        .Method("Open", &PauseWindow::Open)
        .Method("Exit", &PauseWindow::Exit);
}

void PauseWindow::OnCreate() {
    instance = this;
}

void PauseWindow::Start() {
    // Decided once, at Start; a later change of the game type does not update the button.
    if (engine::Entity* button = saveGameBtn.Get())
        button->SetActive(*MultiplayerController::gameType != GameMode::FunPhysics);
}

void PauseWindow::OnDestroy() {
    // If another window has already taken over instance, it must stay reachable, so only the
    // current holder clears it.
    if (instance.Get() == this) instance = nullptr;
}

void PauseWindow::OnLoadMenu() {
    GameController::GoToMainMenu();
}

void PauseWindow::OnResume() {
    GetEntity().SetActive(false);
}

void PauseWindow::ShowSaveGamePanel(bool show) {
    if (engine::Entity* panel = saveGamePanel.Get()) panel->SetActive(show);
}

}  // namespace game
