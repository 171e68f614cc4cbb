/*
 * Shows the death panel for the local player and brings that player back when the button is
 * clicked. Start launches a routine that waits for the local player and subscribes to its deaths.
 * Each death then fills and opens the panel and starts the countdown that unlocks the button. A
 * click closes the panel and respawns the player, while the end of a match closes it without a
 * respawn. Both stop the countdown by its routine name.
 */
#include "network/MyKillerWindow.h"

#include <string>

#include "character/CharacterMotor.h"
#include "character/IKillerCamera.h"
#include "core/LocalizatioManager.h"
#include "core/LocalizedLabel.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "match/GameController.h"
#include "match/IGameWindow.h"
#include "network/PanelRows.h"

namespace game {

TR_REGISTER_COMPONENT(MyKillerWindow)

namespace {
void TurnKillerCameraOff() {
    if (IKillerCamera* camera = IKillerCamera::current->Get()) camera->DisableKillerCamera();
}
}  // namespace

void MyKillerWindow::Reflect(engine::TypeBuilder<MyKillerWindow>& t) {
    t.Field("myWindow", &MyKillerWindow::myWindow)
        .Field("titleText", &MyKillerWindow::titleText)
        .Field("killerName", &MyKillerWindow::killerName)
        .Field("continueBtn", &MyKillerWindow::continueBtn)
        .Field("counterText", &MyKillerWindow::counterText)
        .Method("OnContinueClick", &MyKillerWindow::OnContinueClick)
        .Method("OnMatchFinished", &MyKillerWindow::OnMatchFinished);
}

void MyKillerWindow::Start() {
    GameController::MatchFinidhed->Add(this, [this] { OnMatchFinished(); });
    StartRoutine(WaitForOurPlayer(), "WaitForOurPlayer");
}

void MyKillerWindow::OnCreate() {
    instance = this;
}

void MyKillerWindow::OnDestroy() {
    // Cleared only while it still points here, since another window may have taken the place
    // already.
    if (instance.Get() == this) instance = nullptr;
    GameController::MatchFinidhed->RemoveAll(this);
    // The subscribed player is remembered, because by now Local may give another character or
    // none.
    if (CharacterMotor* player = subscribed_.Get()) player->PlayerCrashed.RemoveAll(this);
}

// The local player may appear after this window starts, so it is looked for once a frame until it
// exists.
engine::Routine MyKillerWindow::WaitForOurPlayer() {
    while (!CharacterMotor::Local()) co_await engine::NextFrame();
    CharacterMotor* player = CharacterMotor::Local();
    subscribed_ = player;
    player->PlayerCrashed.Add(this, [this](CharacterMotor* dead) { OnPlayerKilled(dead); });
}

bool MyKillerWindow::IsShown() const {
    return myWindow && myWindow->ActiveInHierarchy();
}

bool MyKillerWindow::CanContinue() const {
    return IsShown() && continueBtn && continueBtn->interactable;
}

void MyKillerWindow::OnPlayerKilled(CharacterMotor* player) {
    // Locked before the panel opens, so the button cannot be pressed ahead of the countdown.
    if (engine::Button* button = continueBtn.Get()) button->SetInteractable(false);
    if (IGameWindow* window = IGameWindow::current->Get()) window->ShowMainUI(false);
    ShowPanelPart(myWindow, true);
    CharacterMotor* killer = player ? player->LastKiller() : nullptr;
    if (engine::Text* label = killerName.Get()) {
        if (killer) label->SetText(killer->playerInfo.name);
        ShowPanelPart(&label->GetEntity(), killer != nullptr);
    }
    // Three cases: a known killer gives the title that goes with the name; without one, a fall has
    // its own title, and anything else gets the unnamed one.
    if (killer)
        ShowTitle("killed_by");
    else
        ShowTitle(player && player->DiedOfFall() ? "killed_by_fall" : "killed_unnamed");
    // A death during a running countdown starts again from 4; otherwise two routines would write
    // to the same text.
    StopRoutine("Countdown");
    StartRoutine(Countdown(), "Countdown");
}

// Without a name under it, "killed by" would read as a sentence cut short.
void MyKillerWindow::ShowTitle(const char* key) {
    engine::Text* title = titleText.Get();
    if (!title) return;
    // A localized label is given the key itself; a plain text gets the string looked up now.
    if (auto* label = title->GetComponent<LocalizedLabel>())
        label->SetTextByKey(key);
    else
        title->SetText(LocalizatioManager::GetStringByKey(key));
}

// One number a second, 4 down to 1; the button wakes as the last one goes.
engine::Routine MyKillerWindow::Countdown() {
    engine::Text* counter = counterText.Get();
    if (counter) ShowPanelPart(&counter->GetEntity(), true);
    for (int i = kCountdownSeconds; i > 0; --i) {
        // Fetched anew after each wait, since the text may be gone by then.
        if (engine::Text* label = counterText.Get()) label->SetText(std::to_string(i));
        co_await engine::WaitSeconds(1);
    }
    if (engine::Button* button = continueBtn.Get()) button->SetInteractable(true);
    if (engine::Text* label = counterText.Get()) ShowPanelPart(&label->GetEntity(), false);
}

void MyKillerWindow::OnContinueClick() {
    // A click that arrives after the match end closed the panel must not respawn the player.
    if (!IsShown()) return;
    StopRoutine("Countdown");
    if (IGameWindow* window = IGameWindow::current->Get()) window->ShowMainUI(true);
    ShowPanelPart(myWindow, false);
    TurnKillerCameraOff();
    if (CharacterMotor* player = CharacterMotor::Local()) player->Respawn();
}

// Unlike OnContinueClick, this neither respawns the player nor shows the main UI again.
void MyKillerWindow::OnMatchFinished() {
    StopRoutine("Countdown");
    TurnKillerCameraOff();
    ShowPanelPart(myWindow, false);
}

}  // namespace game
