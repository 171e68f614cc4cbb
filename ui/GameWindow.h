#pragma once
// The screen-space interface of a map scene: one canvas with the walking controls, the
// crosshair, the health bar, the frag counter, the damage vignette, the get-in button and the
// connection, waiting and pause panels. It holds no game logic: the match controller, the local
// character and its cameras call it to switch what is shown, and its buttons reach the input
// controller that lives beside it. It is also where the other parts find the crosshair, the
// canvas and the input controller.
#include <string>
#include <vector>

#include "character/ICharacterWindow.h"
#include "character/IPauseMenu.h"
#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "match/IGameWindow.h"

namespace engine {
class Canvas;
class Entity;
class Image;
class Text;
}  // namespace engine

namespace game {

class AimCrosshair;
class DamageVignette;
class FragsWidget;
class GameInputController;
class KickOutWindow;
class TeamSelectionPanel;

class GameWindow : public engine::Component,
                   public IGameWindow,
                   public ICharacterWindow,
                   public IPauseMenu {
    TR_COMPONENT(GameWindow, engine::Component)
public:
    static inline engine::Instance<GameWindow> instance;

    engine::Ref<engine::Entity> PlayerControlsPanel;
    engine::Ref<engine::Entity> PausePanel;
    engine::Ref<engine::Image> AimSprite;
    engine::Ref<engine::Text> NetworkConnectionLog;
    engine::Ref<engine::Entity> NetworkConnectionPanel;
    engine::Ref<engine::Entity> MainUI;
    engine::Ref<FragsWidget> fragsWidget;
    engine::Ref<engine::Canvas> gameWindowCanvas;
    engine::Ref<TeamSelectionPanel> teamSelectionPanel;
    engine::Ref<engine::Entity> teamFightFinalTable;  // the TeamFight result table
    engine::Ref<engine::Entity> FinalTable;           // the PvP result table
    std::vector<engine::Ref<engine::Text>> chatLines;
    engine::Ref<engine::Entity> ChatWidget;
    engine::Ref<KickOutWindow> kickOutWindow;
    engine::Ref<engine::Entity> getInCarButton;
    engine::Ref<GameInputController> gameInputController;
    engine::Ref<engine::Entity> cameraModeBtn;
    engine::Ref<engine::Image> damageFXPanel;
    engine::Ref<engine::Text> YourLastEnemyNameLabel;
    engine::Ref<engine::Entity> WaitingOtherPlayersPanel;

    static void Reflect(engine::TypeBuilder<GameWindow>& t);

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

    // Asked by the match controller.
    void ShowTeamJoiningPanel() override;
    void HideTeamJoiningPanel() override;
    void HideNetworkConnectionPanel() override;
    void OnMatchFinished() override;
    void OnContinurGame() override;
    void UpdateFragsCount() override;
    void PrintNetworkLog(const std::string& log);
    void ShowMainUI(bool show) override;
    void SetChatText(const std::vector<std::string>& lines) override;

    // Asked by the local character and its cameras.
    engine::Vec2 AimScreenPosition() const override;
    void HighlightAim() override;
    void DeHighlightAim() override;
    void OnEnterFPSCameraMode() override {}
    void OnEnterTPSCameraMode() override {}
    void HideWaitingForOtherPlayersPanel() override;
    void HideWaitingOtherPlayersPanel(int roomPlayersCount);
    void ShowDamageFX() override;
    void SetYourLastEnemyName(const std::string& name) override;
    void ShowGetInCarBtn() override { ShowGetInCarBtn(true); }
    void HideGetInCarBtn() override { ShowGetInCarBtn(false); }
    void ShowGetInCarBtn(bool show);
    void UpdateHP(float hitPoints) override;

    // The Escape key, and the pause panel's buttons.
    void OnPause() override;
    void OnPauseExit();
    void OnMenuButtonClick();
    void OnNextWeapon(int sign);
    void OnOpenChatBtn();
    void OnWriteChatMeesgeBtn();
    void ShowKickOutWindow();

    AimCrosshair* Crosshair() const;

private:
    void ReportMissingControls() const;
    static void Show(engine::Entity* panel, bool shown);
};

}  // namespace game
