#include "ui/GameWindow.h"

#include <utility>
#include <vector>

#include "character/CharacterMotor.h"
#include "character/GameInputController.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/GameController.h"
#include "network/ChatController.h"
#include "network/KickOutWindow.h"
#include "network/TeamSelectionPanel.h"
#include "ui/AimCrosshair.h"
#include "ui/DamageVignette.h"
#include "ui/FragsWidget.h"
#include "ui/HipPointsWidget.h"

namespace game {

TR_REGISTER_COMPONENT(GameWindow)

void GameWindow::Reflect(engine::TypeBuilder<GameWindow>& t) {
    t.Field("PlayerControlsPanel", &GameWindow::PlayerControlsPanel)
        .Field("PausePanel", &GameWindow::PausePanel)
        .Field("AimSprite", &GameWindow::AimSprite)
        .Field("NetworkConnectionLog", &GameWindow::NetworkConnectionLog)
        .Field("NetworkConnectionPanel", &GameWindow::NetworkConnectionPanel)
        .Field("MainUI", &GameWindow::MainUI)
        .Field("fragsWidget", &GameWindow::fragsWidget)
        .Field("gameWindowCanvas", &GameWindow::gameWindowCanvas)
        .Field("teamSelectionPanel", &GameWindow::teamSelectionPanel)
        .Field("teamFightFinalTable", &GameWindow::teamFightFinalTable)
        .Field("FinalTable", &GameWindow::FinalTable)
        .Field("chatLines", &GameWindow::chatLines)
        .Field("ChatWidget", &GameWindow::ChatWidget)
        .Field("kickOutWindow", &GameWindow::kickOutWindow)
        .Field("getInCarButton", &GameWindow::getInCarButton)
        .Field("gameInputController", &GameWindow::gameInputController)
        .Field("cameraModeBtn", &GameWindow::cameraModeBtn)
        .Field("damageFXPanel", &GameWindow::damageFXPanel)
        .Field("YourLastEnemyNameLabel", &GameWindow::YourLastEnemyNameLabel)
        .Field("WaitingOtherPlayersPanel", &GameWindow::WaitingOtherPlayersPanel)
        .Method("HideNetworkConnectionPanel", &GameWindow::HideNetworkConnectionPanel)
        .Method("HideTeamJoiningPanel", &GameWindow::HideTeamJoiningPanel)
        .Method("ShowMainUI", &GameWindow::ShowMainUI)
        .Method("HighlightAim", &GameWindow::HighlightAim)
        .Method("DeHighlightAim", &GameWindow::DeHighlightAim)
        .Method("HideWaitingOtherPlayersPanel", &GameWindow::HideWaitingOtherPlayersPanel)
        .Method("ShowDamageFX", &GameWindow::ShowDamageFX)
        .Method("ShowGetInCarBtn", static_cast<void (GameWindow::*)(bool)>(
                                       &GameWindow::ShowGetInCarBtn))
        .Method("OnPause", &GameWindow::OnPause)
        .Method("OnPauseExit", &GameWindow::OnPauseExit)
        .Method("OnMenuButtonClick", &GameWindow::OnMenuButtonClick)
        .Method("OnNextWeapon", &GameWindow::OnNextWeapon)
        .Method("OnOpenChatBtn", &GameWindow::OnOpenChatBtn)
        .Method("OnWriteChatMeesgeBtn", &GameWindow::OnWriteChatMeesgeBtn)
        .Method("ShowKickOutWindow", &GameWindow::ShowKickOutWindow);
}

// ---- life ------------------------------------------------------------------------------------

void GameWindow::OnCreate() {
    instance = this;
    IGameWindow::current = engine::Ref<IGameWindow>(this);
    ICharacterWindow::current = engine::Ref<ICharacterWindow>(this);
    IPauseMenu::current = engine::Ref<IPauseMenu>(this);
    ReportMissingControls();
}

void GameWindow::Start() {
    if (engine::Text* label = YourLastEnemyNameLabel.Get()) Show(&label->GetEntity(), false);
}

void GameWindow::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
    if (IGameWindow::current->Get() == this) IGameWindow::current = nullptr;
    if (ICharacterWindow::current->Get() == this) ICharacterWindow::current = nullptr;
    if (IPauseMenu::current->Get() == this) IPauseMenu::current = nullptr;
}

void GameWindow::ReportMissingControls() const {
    // A window built without one of its controls still runs; that control's calls do nothing.
    const std::vector<std::pair<const char*, bool>> controls = {
        {"PlayerControlsPanel", bool(PlayerControlsPanel)},
        {"PausePanel", bool(PausePanel)},
        {"AimSprite", bool(AimSprite)},
        {"NetworkConnectionLog", bool(NetworkConnectionLog)},
        {"NetworkConnectionPanel", bool(NetworkConnectionPanel)},
        {"MainUI", bool(MainUI)},
        {"fragsWidget", bool(fragsWidget)},
        {"gameWindowCanvas", bool(gameWindowCanvas)},
        {"getInCarButton", bool(getInCarButton)},
        {"gameInputController", bool(gameInputController)},
        {"cameraModeBtn", bool(cameraModeBtn)},
        {"damageFXPanel", bool(damageFXPanel)},
        {"YourLastEnemyNameLabel", bool(YourLastEnemyNameLabel)},
        {"WaitingOtherPlayersPanel", bool(WaitingOtherPlayersPanel)},
    };
    for (const auto& [name, present] : controls)
        if (!present)
            engine::Log::Error(std::string("GameWindow: the window has no ") + name +
                               "; what it shows stays hidden");
    if (AimSprite && !Crosshair())
        engine::Log::Error("GameWindow: the AimSprite has no AimCrosshair; it keeps its colour");
    if (damageFXPanel && !damageFXPanel->GetComponent<DamageVignette>())
        engine::Log::Error("GameWindow: the damageFXPanel has no DamageVignette; hits show nothing");
}

void GameWindow::Show(engine::Entity* panel, bool shown) {
    if (panel && panel->ActiveSelf() != shown) panel->SetActive(shown);
}

// ---- the match -------------------------------------------------------------------------------

void GameWindow::ShowTeamJoiningPanel() {
    // Without a team panel to pick from, the controls stay up while the side is chosen.
    if (!teamSelectionPanel) {
        engine::Log::Info("GameWindow: no team selection panel; waiting for a team to be chosen");
        return;
    }
    Show(MainUI, false);
    teamSelectionPanel->Show();
}

void GameWindow::HideTeamJoiningPanel() {
    Show(MainUI, true);
    if (TeamSelectionPanel* panel = teamSelectionPanel.Get()) Show(&panel->GetEntity(), false);
}

void GameWindow::HideNetworkConnectionPanel() {
    Show(NetworkConnectionPanel, false);
}

void GameWindow::PrintNetworkLog(const std::string& log) {
    if (engine::Text* label = NetworkConnectionLog.Get()) label->SetText(label->GetText() + "\n" + log);
}

void GameWindow::ShowMainUI(bool show) {
    Show(MainUI, show);
}

void GameWindow::OnMatchFinished() {
    Show(MainUI, false);
    // Each table builds itself and pays as it opens.
    GameMode mode = GameController::gameConfigData->gameMode();
    engine::Entity* table = mode == GameMode::TeamFight ? teamFightFinalTable.Get()
                            : mode == GameMode::PvP     ? FinalTable.Get()
                                                        : nullptr;
    if (table) {
        Show(table, true);
    } else if (mode == GameMode::TeamFight || mode == GameMode::PvP) {
        engine::Log::Info("GameWindow: no result table in this window");
    }
}

void GameWindow::OnContinurGame() {
    Show(MainUI, true);
    GameMode mode = GameController::gameConfigData->gameMode();
    if (mode == GameMode::TeamFight) Show(teamFightFinalTable, false);
    if (mode == GameMode::PvP) Show(FinalTable, false);
}

void GameWindow::SetChatText(const std::vector<std::string>& lines) {
    for (const auto& slot : chatLines)
        if (engine::Text* text = slot.Get()) {
            if (engine::Transform* row = text->GetTransform().Parent()) Show(&row->GetEntity(), false);
        }
    for (size_t i = 0; i < chatLines.size(); ++i) {
        engine::Text* text = chatLines[i].Get();
        if (!text) continue;
        engine::Transform* row = text->GetTransform().Parent();
        engine::Entity* rowEntity = row ? &row->GetEntity() : &text->GetEntity();
        if (i < lines.size()) {
            Show(rowEntity, true);
            text->SetText(lines[i]);
            if (lines[i].empty()) Show(rowEntity, false);
        } else {
            text->SetText("");
        }
    }
}

void GameWindow::UpdateFragsCount() {
    if (FragsWidget* frags = fragsWidget.Get()) frags->UpdateFragsCount();
}

// ---- the local character ---------------------------------------------------------------------

AimCrosshair* GameWindow::Crosshair() const {
    engine::Image* sprite = AimSprite.Get();
    return sprite ? sprite->GetComponent<AimCrosshair>() : nullptr;
}

engine::Vec2 GameWindow::AimScreenPosition() const {
    float height = static_cast<float>(engine::Screen::Height());
    engine::Image* sprite = AimSprite.Get();
    engine::RectTransform* rect = sprite ? sprite->GetRectTransform() : nullptr;
    if (!rect) return {engine::Screen::Width() / 2.0f, height / 2.0f};
    // The interface counts from the bottom of the screen; aiming counts from the top.
    engine::Vec2 p = rect->ScreenPosition();
    return {p.x, height - p.y};
}

void GameWindow::HighlightAim() {
    if (AimCrosshair* crosshair = Crosshair()) crosshair->Highlight();
}

void GameWindow::DeHighlightAim() {
    if (AimCrosshair* crosshair = Crosshair()) crosshair->DeHighlight();
}

void GameWindow::HideWaitingForOtherPlayersPanel() {
    Show(WaitingOtherPlayersPanel, false);
}

void GameWindow::HideWaitingOtherPlayersPanel(int) {
    HideWaitingForOtherPlayersPanel();
}

void GameWindow::ShowDamageFX() {
    engine::Image* panel = damageFXPanel.Get();
    if (DamageVignette* vignette = panel ? panel->GetComponent<DamageVignette>() : nullptr)
        vignette->Show();
}

void GameWindow::SetYourLastEnemyName(const std::string& name) {
    engine::Text* label = YourLastEnemyNameLabel.Get();
    if (!label) return;
    Show(&label->GetEntity(), true);
    label->SetText(name);
}

void GameWindow::ShowGetInCarBtn(bool show) {
    Show(getInCarButton, show);
}

void GameWindow::UpdateHP(float hitPoints) {
    if (HipPointsWidget* widget = HipPointsWidget::instance) widget->UpdateHP(hitPoints);
}

// ---- buttons ---------------------------------------------------------------------------------

void GameWindow::OnPause() {
    Show(PausePanel, true);
}

void GameWindow::OnPauseExit() {
    Show(PausePanel, false);
}

void GameWindow::OnMenuButtonClick() {
    GameController::GoToMainMenu();
}

void GameWindow::OnNextWeapon(int sign) {
    if (CharacterMotor* character = CharacterMotor::Local()) character->SelectNextWeapon(sign);
}

void GameWindow::OnOpenChatBtn() {
    if (engine::Entity* box = ChatWidget.Get()) box->SetActive(!box->ActiveSelf());
}

void GameWindow::OnWriteChatMeesgeBtn() {
    if (ChatController* chat = ChatController::Local()) chat->OpenKeyboard();
}

void GameWindow::ShowKickOutWindow() {
    if (KickOutWindow* kick = kickOutWindow.Get()) kick->Show(true);
}

}  // namespace game
