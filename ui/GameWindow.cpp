/*
 * Joins the match, the local character, the weapons and the vehicles to the interface on screen.
 * On creation the window publishes itself through its static instance and through several
 * interface slots, and calls arriving there are passed on to panels, widgets and the input
 * controller. Update refreshes the clock and the crosshair every frame; the rest changes when it
 * is called. References to controls may be missing, so each is checked before use, and Show is the
 * common way to switch a panel.
 */
#include "ui/GameWindow.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "character/CharacterMotor.h"
#include "character/GameInputController.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/GameController.h"
#include "network/ChatController.h"
#include "network/KickOutWindow.h"
#include "network/TeamSelectionPanel.h"
#include "sandbox/InventaryWidget.h"
#include "ui/AimCrosshair.h"
#include "ui/DamageVignette.h"
#include "ui/FragsWidget.h"
#include "ui/HipPointsWidget.h"
#include "ui/WeaponSelectionWidget.h"

namespace game {

TR_REGISTER_COMPONENT(GameWindow)

void GameWindow::Reflect(engine::TypeBuilder<GameWindow>& t) {
    t.Field("PlayerControlsPanel", &GameWindow::PlayerControlsPanel)
        .Field("HeliControlsPanel", &GameWindow::HeliControlsPanel)
        .Field("PlaneControlsPanel", &GameWindow::PlaneControlsPanel)
        .Field("HorseControlsPanel", &GameWindow::HorseControlsPanel)
        .Field("PausePanel", &GameWindow::PausePanel)
        .Field("AimSprite", &GameWindow::AimSprite)
        .Field("NetworkConnectionLog", &GameWindow::NetworkConnectionLog)
        .Field("NetworkConnectionPanel", &GameWindow::NetworkConnectionPanel)
        .Field("MainUI", &GameWindow::MainUI)
        .Field("teamFightFinalTable", &GameWindow::teamFightFinalTable)
        .Field("FinalTable", &GameWindow::FinalTable)
        .Field("timelLabel", &GameWindow::timelLabel)
        .Field("fragsWidget", &GameWindow::fragsWidget)
        .Field("chatLines", &GameWindow::chatLines)
        .Field("ChatWidget", &GameWindow::ChatWidget)
        .Field("gameWindowCanvas", &GameWindow::gameWindowCanvas)
        .Field("redDamagePanel", &GameWindow::redDamagePanel)
        .Field("teamSelectionPanel", &GameWindow::teamSelectionPanel)
        .Field("kickOutWindow", &GameWindow::kickOutWindow)
        .Field("getInCarButton", &GameWindow::getInCarButton)
        .Field("gameInputController", &GameWindow::gameInputController)
        .Field("sniperAimPanel", &GameWindow::sniperAimPanel)
        .Field("cameraModeBtn", &GameWindow::cameraModeBtn)
        .Field("damageFXPanel", &GameWindow::damageFXPanel)
        .Field("respawnPanel", &GameWindow::respawnPanel)
        .Field("YourLastEnemyNameLabel", &GameWindow::YourLastEnemyNameLabel)
        .Field("WaitingOtherPlayersPanel", &GameWindow::WaitingOtherPlayersPanel)
        .Field("survivalEndPanel", &GameWindow::survivalEndPanel)
        .Method("HideNetworkConnectionPanel", &GameWindow::HideNetworkConnectionPanel)
        .Method("HideTeamJoiningPanel", &GameWindow::HideTeamJoiningPanel)
        .Method("ShowMainUI", &GameWindow::ShowMainUI)
        .Method("HighlightAim", &GameWindow::HighlightAim)
        .Method("DeHighlightAim", &GameWindow::DeHighlightAim)
        .Method("HideWaitingOtherPlayersPanel", &GameWindow::HideWaitingOtherPlayersPanel)
        .Method("ShowDamageFX", &GameWindow::ShowDamageFX)
        .Method("ShowRedDamage", &GameWindow::ShowRedDamage)
        .Method("ShowGetInCarBtn",
                static_cast<void (GameWindow::*)(bool)>(&GameWindow::ShowGetInCarBtn))
        .Method("ShowRespawnWhiteScreen", &GameWindow::ShowRespawnWhiteScreen)
        .Method("OnEnterPlayerMode", &GameWindow::OnEnterPlayerMode)
        .Method("OnEnterSniperMode", &GameWindow::OnEnterSniperMode)
        .Method("OnPause", &GameWindow::OnPause)
        .Method("OnPauseExit", &GameWindow::OnPauseExit)
        .Method("OnMenuButtonClick", &GameWindow::OnMenuButtonClick)
        .Method("OnRestartButtonClick", &GameWindow::OnRestartButtonClick)
        .Method("OnNextWeapon", &GameWindow::OnNextWeapon)
        .Method("OnOpenChatBtn", &GameWindow::OnOpenChatBtn)
        .Method("OnWriteChatMeesgeBtn", &GameWindow::OnWriteChatMeesgeBtn)
        .Method("ShowKickOutWindow", &GameWindow::ShowKickOutWindow)
        .Method("ShowSurvivalPnel", &GameWindow::ShowSurvivalPnel);
}

// ---- life ------------------------------------------------------------------------------------

void GameWindow::OnCreate() {
    instance = this;
    // Each interface has its own slot, for callers that know the window only by that role.
    // OnDestroy clears the same set, so an interface added here needs its line there too.
    IGameWindow::current = engine::Ref<IGameWindow>(this);
    ICharacterWindow::current = engine::Ref<ICharacterWindow>(this);
    IPauseMenu::current = engine::Ref<IPauseMenu>(this);
    IWeaponWindow::current = engine::Ref<IWeaponWindow>(this);
    IVehicleWindow::current = engine::Ref<IVehicleWindow>(this);
    // Checks the references once, at creation, so a badly built window shows up in the log before
    // a call quietly does nothing.
    ReportMissingControls();
}

void GameWindow::Start() {
    // The outline is a sibling of the aim sprite and is found by its name under the shared parent.
    // If any link is missing, crosshairOutline_ stays empty and Show skips it.
    if (engine::Image* sprite = AimSprite.Get())
        if (engine::Transform* parent = sprite->GetTransform().Parent())
            if (engine::Transform* outline = parent->Find("CrosshairOutline"))
                crosshairOutline_ = &outline->GetEntity();
    // There is no last enemy yet; SetYourLastEnemyName brings the label up with the first name.
    if (engine::Text* label = YourLastEnemyNameLabel.Get()) Show(&label->GetEntity(), false);
    if (GameController::gameConfigData->gameMode() == GameMode::ZombieSurvival) {
        // The clock goes with its frame, which would stay empty at the top of the screen.
        if (engine::Text* clock = timelLabel.Get()) {
            engine::Transform* frame = clock->GetTransform().Parent();
            // The clock's parent counts as its frame only if it is neither MainUI nor the window
            // itself, since hiding either of those would take the whole interface away. Otherwise,
            // and also when MainUI is unset, only the label is hidden.
            bool framed = frame && MainUI && frame != &MainUI->GetTransform() &&
                          frame != &GetTransform();
            Show(framed ? &frame->GetEntity() : &clock->GetEntity(), false);
        }
    }
}

void GameWindow::Update() {
    UpdateClock();
    FollowLocalCharacter();
    HideCrosshairUnderWindows();
}

// Finds the inventory under MainUI on first use and keeps the result for the per-frame crosshair
// check.
InventaryWidget* GameWindow::Inventory() {
    if (!inventorySought_ && MainUI) {
        inventory_ = MainUI->GetComponentInChildren<InventaryWidget>(true);
        // Set whether or not the search found something, so a window without an inventory is not
        // searched again every frame. While MainUI is unset the flag stays false and the search is
        // still to come.
        inventorySought_ = true;
    }
    return inventory_.Get();
}

void GameWindow::HideCrosshairUnderWindows() {
    // The crosshair would sit on top of the item buttons in the middle of the window.
    InventaryWidget* inventory = Inventory();
    bool covered = inventory && inventory->IsWindowOpen();
    // This runs every frame and so has the last word on whether the sprite is active: code that
    // switches the sprite off elsewhere is overruled at the next Update. Without an inventory the
    // crosshair counts as uncovered.
    if (engine::Image* sprite = AimSprite.Get()) Show(&sprite->GetEntity(), !covered);
    Show(crosshairOutline_.Get(), !covered);
}

// A slot is cleared only if it still points to this window. When another window has registered
// itself before this one is destroyed, as can happen when scenes change, its entries must stay.
void GameWindow::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
    if (IGameWindow::current->Get() == this) IGameWindow::current = nullptr;
    if (ICharacterWindow::current->Get() == this) ICharacterWindow::current = nullptr;
    if (IPauseMenu::current->Get() == this) IPauseMenu::current = nullptr;
    if (IWeaponWindow::current->Get() == this) IWeaponWindow::current = nullptr;
    if (IVehicleWindow::current->Get() == this) IVehicleWindow::current = nullptr;
}

void GameWindow::ReportMissingControls() const {
    // A window built without one of its controls still runs; that control's calls do nothing.
    const std::vector<std::pair<const char*, bool>> controls = {
        {"PlayerControlsPanel", bool(PlayerControlsPanel)},
        {"HeliControlsPanel", bool(HeliControlsPanel)},
        {"PlaneControlsPanel", bool(PlaneControlsPanel)},
        {"HorseControlsPanel", bool(HorseControlsPanel)},
        {"PausePanel", bool(PausePanel)},
        {"AimSprite", bool(AimSprite)},
        {"NetworkConnectionLog", bool(NetworkConnectionLog)},
        {"NetworkConnectionPanel", bool(NetworkConnectionPanel)},
        {"MainUI", bool(MainUI)},
        {"timelLabel", bool(timelLabel)},
        {"fragsWidget", bool(fragsWidget)},
        {"gameWindowCanvas", bool(gameWindowCanvas)},
        {"redDamagePanel", bool(redDamagePanel)},
        {"getInCarButton", bool(getInCarButton)},
        {"gameInputController", bool(gameInputController)},
        {"sniperAimPanel", bool(sniperAimPanel)},
        {"cameraModeBtn", bool(cameraModeBtn)},
        {"damageFXPanel", bool(damageFXPanel)},
        {"respawnPanel", bool(respawnPanel)},
        {"YourLastEnemyNameLabel", bool(YourLastEnemyNameLabel)},
        {"WaitingOtherPlayersPanel", bool(WaitingOtherPlayersPanel)},
    };
    // Each missing control gets its own error. Controls left off the list, such as the team panel
    // and the final tables, may be absent without a report here.
    for (const auto& [name, present] : controls)
        if (!present)
            engine::Log::Error(std::string("GameWindow: the window has no ") + name +
                               "; what it shows stays hidden");
    // Asked only when the sprite exists, so a missing sprite is not reported twice; the damage
    // panel below is handled the same way.
    if (AimSprite && !Crosshair())
        engine::Log::Error("GameWindow: the AimSprite has no AimCrosshair; it keeps its colour");
    if (damageFXPanel && !damageFXPanel->GetComponent<DamageVignette>())
        engine::Log::Error(
            "GameWindow: the damageFXPanel has no DamageVignette; hits show nothing");
}

// Accepts null and acts only when the panel's own flag differs, which makes it cheap to call every
// frame. It compares ActiveSelf, not the state in the hierarchy, so a panel under a hidden parent
// still gets the right flag for when that parent returns.
void GameWindow::Show(engine::Entity* panel, bool shown) {
    if (panel && panel->ActiveSelf() != shown) panel->SetActive(shown);
}

// ---- the match -------------------------------------------------------------------------------

std::string GameWindow::ClockText(double seconds) {
    // A span's minutes component: an hour shows as zero minutes, as the clock never needs hours.
    long long whole = seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
    // The longest text is eight characters, as in "59 : 59'", so the buffer has room to spare.
    char text[32];
    // 125.7 seconds are cut to 125 and read "02 : 05'". 3700 seconds are 61 minutes and 40
    // seconds, and the hour drops out to leave "01 : 40'". Zero and negative times read "00 :
    // 00'".
    std::snprintf(text, sizeof text, "%02lld : %02lld'", (whole / 60) % 60, whole % 60);
    return text;
}

void GameWindow::UpdateClock() {
    engine::Text* clock = timelLabel.Get();
    if (!clock) return;
    double shown = 0;
    // Sandbox counts up from the loading of the scene, while the other modes show the time left in
    // the match. Without a GameController the clock stays at zero.
    if (GameController::gameConfigData->gameMode() == GameMode::Sandbox)
        shown = engine::Time::TimeSinceSceneLoad();
    else if (GameController* match = GameController::instance)
        shown = match->TimeUntilTheEndOfLevel;
    clock->SetText(ClockText(shown));
}

// Swaps the main interface for the team panel. HideTeamJoiningPanel is the way back.
void GameWindow::ShowTeamJoiningPanel() {
    // Without a team panel to pick from, the controls stay up while the side is chosen.
    if (!teamSelectionPanel) {
        engine::Log::Info("GameWindow: no team selection panel; waiting for a team to be chosen");
        return;
    }
    // Hiding MainUI also ends play for DesktopControls, which then gives the pointer back for the
    // choice.
    Show(MainUI, false);
    teamSelectionPanel->Show();
}

// MainUI comes back first and without conditions, so the call also works in a window that has no
// team panel.
void GameWindow::HideTeamJoiningPanel() {
    Show(MainUI, true);
    if (TeamSelectionPanel* panel = teamSelectionPanel.Get()) Show(&panel->GetEntity(), false);
}

void GameWindow::HideNetworkConnectionPanel() {
    Show(NetworkConnectionPanel, false);
}

// The label gathers the whole log: each call adds a line below the text already there, and nothing
// is replaced.
void GameWindow::PrintNetworkLog(const std::string& log) {
    if (engine::Text* label = NetworkConnectionLog.Get())
        label->SetText(label->GetText() + "\n" + log);
}

void GameWindow::ShowMainUI(bool show) {
    Show(MainUI, show);
}

// Ends play on screen: the main interface goes, and PvP and TeamFight open their own table. In the
// other modes no table opens here; the survival panel has its own call, ShowSurvivalPnel.
void GameWindow::OnMatchFinished() {
    Show(MainUI, false);
    // Each table builds itself and pays as it opens.
    GameMode mode = GameController::gameConfigData->gameMode();
    if (mode == GameMode::TeamFight) Show(teamFightFinalTable, true);
    if (mode == GameMode::PvP) Show(FinalTable, true);
}

// Undoes OnMatchFinished and picks the table by the same mode test, so a mode given a table in one
// needs it in the other.
void GameWindow::OnContinurGame() {
    Show(MainUI, true);
    GameMode mode = GameController::gameConfigData->gameMode();
    if (mode == GameMode::TeamFight) Show(teamFightFinalTable, false);
    if (mode == GameMode::PvP) Show(FinalTable, false);
}

void GameWindow::UpdateFragsCount() {
    if (FragsWidget* frags = fragsWidget.Get()) frags->UpdateFragsCount();
}

namespace {
// A chat line's row is the parent of its label, and hiding the row takes everything in it away
// with the text. A label without a parent gives null, which Show ignores.
engine::Entity* RowOf(engine::Text& line) {
    engine::Transform* row = line.GetTransform().Parent();
    return row ? &row->GetEntity() : nullptr;
}
}  // namespace

// Shows the lines in order, one to a slot, starting with the first. Lines beyond the number of
// slots are dropped: of five lines, three slots show the first three.
void GameWindow::SetChatText(const std::vector<std::string>& lines) {
    // All rows are hidden first and only those with text are shown again, so a row that stays in
    // use is switched off and on at each call.
    for (const auto& slot : chatLines)
        if (engine::Text* line = slot.Get()) Show(RowOf(*line), false);
    for (std::size_t i = 0; i < chatLines.size(); ++i) {
        engine::Text* line = chatLines[i].Get();
        if (!line) continue;
        if (i < lines.size()) {
            Show(RowOf(*line), true);
            line->SetText(lines[i]);
            // An empty line keeps its slot but not its row. The text is set before this, so the
            // old message is not left in the label.
            if (lines[i].empty()) Show(RowOf(*line), false);
        } else {
            // The slots past the last line were hidden by the first pass; clearing them keeps old
            // text from coming back with the row.
            line->SetText("");
        }
    }
}

// ---- the local character ---------------------------------------------------------------------

AimCrosshair* GameWindow::Crosshair() const {
    // Looked up at each call, so nothing is cached that could outlive the sprite. Null means there
    // is no sprite or it has no AimCrosshair, and highlighting then does nothing.
    engine::Image* sprite = AimSprite.Get();
    return sprite ? sprite->GetComponent<AimCrosshair>() : nullptr;
}

// Gives the point on the screen to aim through, measured from the top left corner. Without a
// sprite to ask, it is the middle of the screen.
engine::Vec2 GameWindow::AimScreenPosition() const {
    float height = static_cast<float>(engine::Screen::Height());
    engine::Image* sprite = AimSprite.Get();
    engine::RectTransform* rect = sprite ? sprite->GetRectTransform() : nullptr;
    if (!rect) return {engine::Screen::Width() / 2.0f, height / 2.0f};
    // The interface counts from the bottom of the screen; aiming counts from the top.
    engine::Vec2 p = rect->ScreenPosition();
    // On a screen 1080 high, a crosshair 700 above the bottom edge gives 1080 - 700 = 380 from the
    // top.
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

// The variant bound by name in Reflect; its argument is ignored and the work is left to the method
// above.
void GameWindow::HideWaitingOtherPlayersPanel(int) {
    HideWaitingForOtherPlayersPanel();
}

void GameWindow::SetYourLastEnemyName(const std::string& name) {
    engine::Text* label = YourLastEnemyNameLabel.Get();
    if (!label) return;
    // Start hid this label, so it has to be shown as well as filled.
    Show(&label->GetEntity(), true);
    label->SetText(name);
}

// The button is more than a display: DesktopControls lets the vehicle key get in only while it is
// shown.
void GameWindow::ShowGetInCarBtn(bool show) {
    Show(getInCarButton, show);
}

// The widget is found through its own static instance, not through a field of this window. A value
// sent while there is no widget is dropped, not kept for later.
void GameWindow::UpdateHP(float hitPoints) {
    if (HipPointsWidget* widget = HipPointsWidget::instance) widget->UpdateHP(hitPoints);
}

// ---- the local player's weapons ---------------------------------------------------------------

void GameWindow::SetAmmoCount(int ammo, int magazineCapacity, int totalAmmoCount) {
    // The numbers are passed straight on and not stored, so a call made before the widget exists
    // has to be repeated by the caller.
    if (WeaponSelectionWidget* widget = WeaponSelectionWidget::instance)
        widget->SetAmmoCount(ammo, magazineCapacity, totalAmmoCount);
}

void GameWindow::SetWeaponIcon(const engine::AssetRef<engine::Sprite>& icon) {
    if (WeaponSelectionWidget* widget = WeaponSelectionWidget::instance)
        widget->SetWeaponIcon(icon);
}

void GameWindow::SetShootBtnMode(ShootBtnMode mode) {
    if (GameInputController* input = gameInputController.Get()) input->SetShootBtnMode(mode);
}

// The zoom key and the right mouse button work only while the controller's sniper button is shown,
// so this also governs zooming on the desktop.
void GameWindow::ShowSniperModeBtn(bool show) {
    if (GameInputController* input = gameInputController.Get()) input->ShowSniperModeBtn(show);
}

// ---- buttons ---------------------------------------------------------------------------------

void GameWindow::OnPause() {
    // Only the panel changes here. DesktopControls notices it on its next Update, frees the
    // pointer and lets go of a held trigger.
    Show(PausePanel, true);
}

void GameWindow::OnPauseExit() {
    Show(PausePanel, false);
}

void GameWindow::OnMenuButtonClick() {
    GameController::GoToMainMenu();
}

void GameWindow::OnRestartButtonClick() {
    // Loads a scene by its fixed name and resets nothing by hand here.
    GetWorld().Scenes().LoadScene(kRestartSceneName);
}

// The sign gives the direction: the mouse wheel sends 1 for up and -1 for down. With no local
// character the call does nothing.
void GameWindow::OnNextWeapon(int sign) {
    if (CharacterMotor* character = CharacterMotor::Local()) character->SelectNextWeapon(sign);
}

// The same button opens and closes the chat, so the new state is the opposite of the widget's own
// flag.
void GameWindow::OnOpenChatBtn() {
    if (engine::Entity* chat = ChatWidget.Get()) chat->SetActive(!chat->ActiveSelf());
}

// The survival mode's counterpart to the final tables. Unlike OnMatchFinished it leaves MainUI as
// it is.
void GameWindow::ShowSurvivalPnel() {
    Show(survivalEndPanel, true);
}

// The chat belongs to the local player and is asked for at each click, since there may be none at
// that moment.
void GameWindow::OnWriteChatMeesgeBtn() {
    if (ChatController* chat = ChatController::Local()) chat->OpenKeyboard();
}

void GameWindow::ShowKickOutWindow() {
    if (KickOutWindow* kick = kickOutWindow.Get()) kick->Show(true);
}

}  // namespace game
