/*
 * Chooses a side for the local player and hands it to the network session. Show starts a short
 * wait, after which ShowTeamAPlayers takes one of three ways: the side already picked, team A when
 * nobody else is there, or the balanced side after both lists have been shown. The last way waits
 * in JoinAfterShowing, and the two buttons can cut that wait short. All ways end in Join, where
 * joined_ lets only the first one through.
 */
#include "network/TeamSelectionPanel.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/GameController.h"
#include "match/IGameWindow.h"
#include "network/MultiplayerController.h"
#include "network/PanelRows.h"
#include "network/TeamJoiningPlayerRow.h"

namespace game {

TR_REGISTER_COMPONENT(TeamSelectionPanel)

namespace {
void HideJoiningPanel() {
    if (IGameWindow* window = IGameWindow::current->Get()) window->HideTeamJoiningPanel();
}

// The side is passed on to the session; without one, an error is logged and no join takes place.
void JoinSession(TeamID team) {
    if (MultiplayerController* session = MultiplayerController::instance) {
        session->JoinToTeam(team);
        return;
    }
    engine::Log::Error("TeamSelectionPanel: no network session; the player stays out of the match");
}
}  // namespace

void TeamSelectionPanel::Reflect(engine::TypeBuilder<TeamSelectionPanel>& t) {
    t.Field("TeamJoiningPlayerRowPrefab", &TeamSelectionPanel::TeamJoiningPlayerRowPrefab)
        .Field("TeamAPlayersScrollContent", &TeamSelectionPanel::TeamAPlayersScrollContent)
        .Field("TeamBPlayersScrollContent", &TeamSelectionPanel::TeamBPlayersScrollContent)
        .Field("TeamA_name", &TeamSelectionPanel::TeamA_name)
        .Field("TeamB_name", &TeamSelectionPanel::TeamB_name)
        .Field("TeamA_icon", &TeamSelectionPanel::TeamA_icon)
        .Field("TeamB_icon", &TeamSelectionPanel::TeamB_icon)
        .Field("loading", &TeamSelectionPanel::loading)
        .Field("listsShownFor", &TeamSelectionPanel::listsShownFor)
        .Method("JoinToTeam_A", &TeamSelectionPanel::JoinToTeam_A)
        .Method("JoinToTeam_B", &TeamSelectionPanel::JoinToTeam_B);
}

void TeamSelectionPanel::OnCreate() {
    instance = this;
}

void TeamSelectionPanel::OnDestroy() {
    // A panel created later may have taken the slot, and its registration must not be wiped by
    // this one.
    if (instance.Get() == this) instance = nullptr;
}

// Counts of 3 and 2 give team B, 2 and 3 give team A. On even counts a coin of 0.7 gives team A,
// while exactly 0.5 falls to team B.
TeamID TeamSelectionPanel::Balance(int countA, int countB, float coin) {
    if (countA > countB) return TeamID::TeamB;
    if (countA < countB) return TeamID::TeamA;
    return coin > 0.5f ? TeamID::TeamA : TeamID::TeamB;
}

void TeamSelectionPanel::Show() {
    // The panel's own object runs the wait; its lists fill once the wait is over.
    if (!GetEntity().ActiveSelf()) GetEntity().SetActive(true);
    // The spinner covers the wait; ShowTeamAPlayers turns it off again.
    if (engine::Entity* spinner = loading.Get()) spinner->SetActive(true);
    StartRoutine(ShowAfterDelay(), "ShowAfterDelay");
}

engine::Routine TeamSelectionPanel::ShowAfterDelay() {
    co_await engine::WaitSeconds(kShowDelay);
    ShowTeamAPlayers();
}

// Makes the actual choice. It is public and may be called without Show, so it activates the panel
// itself before starting a routine on it.
void TeamSelectionPanel::ShowTeamAPlayers() {
    if (!GetEntity().ActiveSelf()) GetEntity().SetActive(true);
    if (engine::Entity* spinner = loading.Get()) spinner->SetActive(false);
    MultiplayerController* session = MultiplayerController::instance;
    TeamID preset = session ? session->playerSelectedTeamID : TeamID::None;
    // Only a real side counts as a preset; None or another value goes on to the choice below.
    if (preset == TeamID::TeamA || preset == TeamID::TeamB) {
        Join(preset);
        return;
    }
    GameController* match = GameController::instance;
    // Stays true when there is no match controller or its list holds only empty references. The
    // later loop over match->OtherPlayers relies on this: it is reached only when a controller
    // exists.
    bool alone = true;
    if (match)
        for (const auto& other : match->OtherPlayers)
            if (other) alone = false;
    if (alone) {
        // Written back to the session so that its selected side agrees with the one being joined.
        if (session) session->playerSelectedTeamID = TeamID::TeamA;
        Join(TeamID::TeamA);
        return;
    }
    if (engine::Text* label = TeamA_name.Get())
        label->SetText(MultiplayerController::GetTeamCustomName(TeamID::TeamA));
    if (engine::Text* label = TeamB_name.Get())
        label->SetText(MultiplayerController::GetTeamCustomName(TeamID::TeamB));
    // The counts cover this choice only, so they start again from zero before the lists are
    // walked.
    countA_ = countB_ = 0;
    for (const auto& ref : match->OtherPlayers) {
        const IMatchCharacter* other = ref.Get();
        if (!other) continue;
        // A player who has no side yet is neither listed nor counted, so they do not sway the
        // balance.
        if (other->Team() == TeamID::TeamB) {
            AddRow(TeamBPlayersScrollContent.Get(), other->PlayerName(), other->Frags());
            ++countB_;
        } else if (other->Team() == TeamID::TeamA) {
            AddRow(TeamAPlayersScrollContent.Get(), other->PlayerName(), other->Frags());
            ++countA_;
        }
    }
    engine::Log::Info(engine::Format("TEAM_A = {0}  TeamB = {1}", countA_, countB_));
    TeamID team = Balance(countA_, countB_, GetWorld().Random().Value());
    // Set before the join so that Chosen() already answers while the lists are being read; a
    // button press may still change it in Join.
    chosen_ = team;
    StartRoutine(JoinAfterShowing(team), "JoinAfterShowing");
}

engine::Routine TeamSelectionPanel::JoinAfterShowing(TeamID team) {
    // Zero or a negative time skips the wait and goes straight to the join.
    if (listsShownFor > 0) co_await engine::WaitSeconds(listsShownFor);
    if (team == TeamID::TeamA)
        JoinToTeam_A();
    else
        JoinToTeam_B();
}

// Only display: if the row or its script is missing, the caller still counts the player, so the
// balance stays right.
void TeamSelectionPanel::AddRow(engine::Transform* container, const std::string& name, int frags) {
    engine::Entity* row = AddPanelRow(GetWorld(), TeamJoiningPlayerRowPrefab.Get(), container);
    if (!row) return;
    if (auto* script = row->GetComponent<TeamJoiningPlayerRow>()) {
        script->SetPlayerName(name);
        script->SetFragsCount(frags);
    }
}

void TeamSelectionPanel::JoinToTeam_A() {
    HideJoiningPanel();
    Join(TeamID::TeamA);
}

void TeamSelectionPanel::JoinToTeam_B() {
    HideJoiningPanel();
    Join(TeamID::TeamB);
}

// The single gate to the session. If team A is waiting and the player presses B, chosen_ becomes
// B, the waiting routine is stopped, and B is what the session gets.
void TeamSelectionPanel::Join(TeamID team) {
    // A button pressed while the automatic choice waits must not join twice.
    if (joined_) return;
    joined_ = true;
    chosen_ = team;
    StopRoutine("JoinAfterShowing");
    HideJoiningPanel();
    JoinSession(team);
}

}  // namespace game
