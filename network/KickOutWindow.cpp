/*
 * Lists the other players and carries a kick from the master client to the player concerned. While
 * the window is shown, a routine rebuilds the rows, and each row's button calls Kick with that
 * character's view id. Kick sends KickPlayer to all clients; each checks the sender, and only the
 * one owning the target view goes on to show the notice and run KickMe, which leaves the room
 * after a short delay.
 */
#include "network/KickOutWindow.h"

#include "character/CharacterMotor.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/ui/Button.h"
#include "match/GameController.h"
#include "network/KickOutListRow.h"
#include "network/PanelRows.h"

namespace game {

TR_REGISTER_COMPONENT(KickOutWindow)

void KickOutWindow::Reflect(engine::TypeBuilder<KickOutWindow>& t) {
    // Kick sends its remote call under the string "KickPlayer", so it must match the name
    // registered here.
    t.Field("rowsContainer", &KickOutWindow::rowsContainer)
        .Field("window", &KickOutWindow::window)
        .Field("rowPrefab", &KickOutWindow::rowPrefab)
        .Field("kickedMeAlert", &KickOutWindow::kickedMeAlert)
        .Method("Show", &KickOutWindow::Show)
        .Method("KickPlayer", &KickOutWindow::KickPlayer);
}

void KickOutWindow::OnDestroy() {
    ClearRows();
}

void KickOutWindow::Show(bool show) {
    if (engine::Entity* panel = window.Get()) panel->SetActive(show);
    // Stopped in both cases, so showing an open window again does not leave two rebuild loops
    // running.
    StopRoutine("RebuildEverySeconds");
    if (show) {
        StartRoutine(RebuildEverySeconds(), "RebuildEverySeconds");
    } else {
        ClearRows();
    }
}

engine::Routine KickOutWindow::RebuildEverySeconds() {
    while (true) {
        // The first list is built before the first wait, so the window does not open empty for two
        // seconds.
        CreatePlayersList();
        co_await engine::WaitSeconds(kRebuildPeriod);
    }
}

int KickOutWindow::RowCount() const {
    engine::Transform* container = rowsContainer.Get();
    if (!container) return 0;
    int count = 0;
    for (engine::Transform* child : container->Children())
        if (!child->GetEntity().IsDestroyRequested() && child->GetEntity().GetComponent<KickOutListRow>())
            ++count;
    return count;
}

void KickOutWindow::ClearRows() {
    engine::Transform* container = rowsContainer.Get();
    if (!container) return;
    for (engine::Transform* child : container->Children()) {
        engine::Entity& row = child->GetEntity();
        // The listener is removed along with the row's destruction request, so a click on an
        // outgoing row kicks nobody.
        if (auto* button = row.GetComponent<engine::Button>()) button->onClick.RemoveAllListeners();
        GetWorld().Destroy(&row);
    }
}

void KickOutWindow::CreatePlayersList() {
    ClearRows();
    GameController* match = GameController::instance;
    engine::Entity* prototype = rowPrefab.Get();
    if (!match || !prototype || !rowsContainer) return;
    int index = 0;
    for (const auto& ref : match->OtherPlayers) {
        IMatchCharacter* other = ref.Get();
        engine::NetworkView* view = other ? other->View() : nullptr;
        // Never one's own character, whatever the list holds.
        if (!view || view->IsMine()) continue;
        engine::Entity* row = AddPanelRow(GetWorld(), prototype, rowsContainer.Get());
        if (!row) continue;
        if (auto* script = row->GetComponent<KickOutListRow>()) {
            // The number rises only for rows actually made, so skipped characters leave no gaps.
            script->SetIndex(++index);
            script->SetPlayerName(other->PlayerName());
        }
        // The id is captured by value, not the view pointer, because the character may be gone by
        // the time of the click; KickPlayer looks the id up again.
        std::int32_t viewId = view->ViewId();
        engine::Button* button = row->GetComponent<engine::Button>();
        if (!button) button = row->GetComponentInChildren<engine::Button>();
        if (button) button->onClick.AddListener(this, [this, viewId] { Kick(viewId); });
    }
}

void KickOutWindow::Kick(std::int32_t viewId) {
    engine::NetworkService* net = engine::NetworkService::Of(GetWorld());
    // On other clients the button does nothing; the receiving side checks the sender as well.
    if (!net || !net->IsMasterClient()) return;
    engine::Log::Info(engine::Format("kick {0}", viewId));
    if (engine::NetworkView* own = GetEntity().GetComponent<engine::NetworkView>()) {
        own->Call("KickPlayer", netservice::CallTarget::All(), {viewId});
    } else {
        engine::Log::Error("KickOutWindow: no NetworkView; the kick reaches nobody");
    }
}

void KickOutWindow::KickPlayer(std::int32_t viewId) {
    engine::Log::Info(engine::Format("kick RPC {0}", viewId));
    engine::NetworkService* net = engine::NetworkService::Of(GetWorld());
    if (!net) return;
    // The room server stamps every call with the connection it came on: only the master's own
    // call may remove a player.
    std::int32_t sender = net->CurrentCallSender();
    // Zero is refused separately, as it would otherwise pass if MasterActor were also 0.
    if (sender == 0 || sender != net->MasterActor()) {
        engine::Log::Error(engine::Format(
            "KickPlayer: refused a kick of view {0} from player {1}, who is not the master client",
            viewId, sender));
        return;
    }
    engine::NetworkView* target = net->Find(viewId);
    // The call reaches clients that do not own the view, and they stop here; the view must also
    // belong to a character.
    if (!target || !target->IsMine() || !target->GetEntity().GetComponent<CharacterMotor>()) return;
    if (*wasKicked) return;
    // Set before the routine starts, so a repeated kick does not start a second departure.
    wasKicked = true;
    if (engine::Entity* alert = kickedMeAlert.Get()) alert->SetActive(true);
    StartRoutine(KickMe(), "KickMe");
}

engine::Routine KickOutWindow::KickMe() {
    co_await engine::WaitSeconds(kLeaveDelay);
    engine::Log::Info(kKickedMessage);
    // Looked up after the wait, since the connection or the room may have gone in the meantime; in
    // that case the menu is opened directly.
    engine::NetworkService* net = engine::NetworkService::Of(GetWorld());
    // Leaving the room brings the menu back (the session's left-room handling).
    if (net && net->InRoom()) {
        net->LeaveRoom();
    } else {
        GameController::GoToMainMenu();
    }
}

}  // namespace game
