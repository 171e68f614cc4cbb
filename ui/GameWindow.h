#pragma once
// The screen-space interface of a map scene: one canvas with the walking controls and the
// helicopter, aeroplane and horse panels, the crosshair, the match clock, the chat lines, the
// health bar, the weapon picker, the frag counter, the damage vignette, the red flash, the
// respawn fade, the sniper scope and the connection, waiting, pause, team and end-of-match
// panels. It holds no game logic: the match controller, the local character, its weapons, its
// cameras and the vehicle switcher call it to switch what is shown, and its buttons reach the
// input controller that lives beside it. It is also where the other parts find the crosshair,
// the canvas and the input controller.
#include <string>
#include <vector>

#include "character/ICharacterWindow.h"
#include "character/IPauseMenu.h"
#include "character/IVehicleWindow.h"
#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "match/IGameWindow.h"
#include "weapons/IWeaponWindow.h"

namespace engine {
class Canvas;
class CanvasGroup;
class Entity;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class AimCrosshair;
class CharacterMotor;
class DamageVignette;
class FragsWidget;
class InventaryWidget;
class GameInputController;
class KickOutWindow;
class TeamSelectionPanel;
class RespawnFadePanel;

class GameWindow : public engine::Component,
                   public IGameWindow,
                   public ICharacterWindow,
                   public IPauseMenu,
                   public IWeaponWindow,
                   public IVehicleWindow {
    TR_COMPONENT(GameWindow, engine::Component)
public:
    static inline engine::Instance<GameWindow> instance;

    engine::Ref<engine::Entity> PlayerControlsPanel;
    engine::Ref<engine::Entity> HeliControlsPanel;
    engine::Ref<engine::Entity> PlaneControlsPanel;
    engine::Ref<engine::Entity> HorseControlsPanel;
    engine::Ref<engine::Entity> PausePanel;
    engine::Ref<engine::Image> AimSprite;
    engine::Ref<engine::Text> NetworkConnectionLog;
    engine::Ref<engine::Entity> NetworkConnectionPanel;
    engine::Ref<engine::Entity> MainUI;
    engine::Ref<engine::Entity> teamFightFinalTable;  // host of the TeamFight result table
    engine::Ref<engine::Entity> FinalTable;           // host of the PvP result table
    engine::Ref<engine::Text> timelLabel;
    engine::Ref<FragsWidget> fragsWidget;
    std::vector<engine::Ref<engine::Text>> chatLines;  // each inside its own row
    engine::Ref<engine::Entity> ChatWidget;
    engine::Ref<engine::Canvas> gameWindowCanvas;
    engine::Ref<engine::CanvasGroup> redDamagePanel;
    engine::Ref<TeamSelectionPanel> teamSelectionPanel;
    engine::Ref<KickOutWindow> kickOutWindow;
    engine::Ref<engine::Entity> getInCarButton;
    engine::Ref<GameInputController> gameInputController;
    engine::Ref<engine::Entity> sniperAimPanel;
    engine::Ref<engine::Entity> cameraModeBtn;
    engine::Ref<engine::Image> damageFXPanel;
    engine::Ref<RespawnFadePanel> respawnPanel;
    engine::Ref<engine::Text> YourLastEnemyNameLabel;
    engine::Ref<engine::Entity> WaitingOtherPlayersPanel;
    engine::Ref<engine::Entity> survivalEndPanel;

    // The red flash: up to full alpha and back, each half this long.
    static constexpr float kRedFlashPhase = 0.4f;
    static constexpr const char* kRestartSceneName = "GameScene";

    static void Reflect(engine::TypeBuilder<GameWindow>& t);

    void OnCreate() override;
    void Start() override;
    void Update() override;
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
    // Asked by the chat: the newest lines, one to a row.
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
    void ShowRedDamage();
    void SetYourLastEnemyName(const std::string& name) override;
    void ShowGetInCarBtn() override { ShowGetInCarBtn(true); }
    void HideGetInCarBtn() override { ShowGetInCarBtn(false); }
    void ShowGetInCarBtn(bool show);
    void UpdateHP(float hitPoints) override;
    void ShowRespawnWhiteScreen(bool show);

    // Asked by the local player's weapons.
    void SetAmmoCount(int ammo, int magazineCapacity, int totalAmmoCount) override;
    void SetWeaponIcon(const engine::AssetRef<engine::Sprite>& icon) override;
    void SetShootBtnMode(ShootBtnMode mode) override;
    void ShowSniperModeBtn(bool show) override;

    // Asked by the vehicle switcher.
    void OnEnterPlayerMode() override;
    void OnEnterVehicleMode(VehicleType type) override;
    void OnEnterSniperMode(bool enter) override;

    // The Escape key, and the window's buttons.
    void OnPause() override;
    void OnPauseExit();
    void OnMenuButtonClick();
    void OnRestartButtonClick();
    void OnNextWeapon(int sign);
    void OnOpenChatBtn();
    void OnWriteChatMeesgeBtn();
    void ShowKickOutWindow();
    void ShowSurvivalPnel();

    // Fades a panel's alpha group from `startAlpha` (-1: from where it is) to `endAlpha`.
    void ShowPanel(engine::CanvasGroup* panel, float duration, float startAlpha, float endAlpha);
    // Slides a panel between two anchored positions.
    void AnimatePanel(engine::RectTransform* panel, engine::Vec3 startPos, engine::Vec3 endPos,
                      float duration);

    AimCrosshair* Crosshair() const;
    // What the match clock shows for `seconds`: minutes and seconds of the span, "02 : 05'".
    static std::string ClockText(double seconds);

private:
    void ReportMissingControls() const;
    void UpdateClock();
    void FollowLocalCharacter();
    void HideCrosshairUnderWindows();
    // The sandbox's item window and its call button, when this window has them.
    InventaryWidget* Inventory();
    engine::Routine RedDamageCRT();
    static engine::Routine PanelFadeCRT(engine::Ref<engine::CanvasGroup> panel, float duration,
                                        float startAlpha, float endAlpha);
    static engine::Routine PanelSlideCRT(engine::Ref<engine::RectTransform> panel,
                                         engine::Vec3 startPos, engine::Vec3 endPos,
                                         float duration);
    static void Show(engine::Entity* panel, bool shown);

    engine::Ref<CharacterMotor> followed_;  // the local character whose respawns fade the screen
    engine::Ref<InventaryWidget> inventory_;     // the sandbox's item window, when the window has one
    bool inventorySought_ = false;
    engine::Ref<engine::Entity> crosshairOutline_;
};

}  // namespace game
