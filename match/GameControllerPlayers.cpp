// The match controller's side of the other players: arrivals and departures, frags and team
// scores, team colours.
#include <algorithm>

#include "core/DataModel.h"
#include "core/GeneralUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "match/GameController.h"
#include "match/IGameWindow.h"
#include "match/IMatchSession.h"

namespace game {

namespace {
// The colour in TeamFight for a character whose team is None.
constexpr engine::Color kMagenta{1, 0, 1, 1};
}  // namespace

// Counts the players with a lower actor number. With actors 2, 5 and 9, the client of actor 5 gets
// 1, and would get 0 once actor 2 has left, so a seat holds only while the room's players stay the
// same.
int GameController::OurSeat() const {
    engine::NetworkService* net = Net();
    if (!net || !net->InRoom()) return 0;
    int seat = 0;
    for (const netservice::PlayerInfo& player : net->Players())
        if (player.actor < net->LocalActor()) ++seat;
    return seat;
}

// Characters that are gone or have no view are skipped, so the result can be shorter than
// OtherPlayers and its indices need not match.
std::vector<engine::Vec3> GameController::OtherPlayersPositions() const {
    std::vector<engine::Vec3> positions;
    for (const engine::Ref<IMatchCharacter>& ref : OtherPlayers) {
        IMatchCharacter* character = ref.Get();
        engine::NetworkView* view = character ? character->View() : nullptr;
        if (view) positions.push_back(view->GetTransform().Position());
    }
    return positions;
}

void GameController::OnOtherPlayerConnected(IMatchCharacter& character) {
    std::erase_if(OtherPlayers, [](const engine::Ref<IMatchCharacter>& c) { return !c; });
    // A character announced twice is listed once, though the steps below run again for it.
    if (std::find(OtherPlayers.begin(), OtherPlayers.end(), &character) == OtherPlayers.end())
        OtherPlayers.emplace_back(&character);
    IMatchCharacter* ours = OurPlayer.Get();
    // Until the local character exists, a newcomer is only listed here: no state is sent and the
    // event is not raised.
    if (!ours) return;
    engine::NetworkView* view = character.View();
    if (view) ours->OnNewPlayerJoined(*view);
    NewPlayerJoined->Invoke(&character);
    // Only the master sends the scores, and only to the newcomer's owner, so the others get no
    // repeat.
    if (view && Net()->IsMasterClient() && Mode() == GameMode::TeamFight)
        SendTeamScores(netservice::CallTarget::Player(view->Owner()));
}

void GameController::OnOtherPlayerDisconnected(IMatchCharacter& character) {
    // Raised before the removal, so listeners still find the character in OtherPlayers.
    PlayerDisconnected->Invoke(&character);
    std::erase_if(OtherPlayers, [&](const engine::Ref<IMatchCharacter>& c) {
        return !c || c.Get() == &character;
    });
}

void GameController::IncreaseThisGuyFragsCount(int viewId) {
    IMatchCharacter* ours = OurPlayer.Get();
    if (!ours) return;
    engine::NetworkView* killer = Net()->Find(viewId);
    // The null test must come first: our own view can be null too, and two nulls would compare
    // equal.
    if (!killer || killer != ours->View()) return;
    ours->IncreaseFragsCount();
}

// Adds to the local tally, then sends both totals rather than the increment. None changes neither
// score, and outside TeamFight the tally stays on this client.
void GameController::OnMakingFrag(TeamID team) {
    if (team == TeamID::TeamB) ++teamScores.TeamBScore;
    if (team == TeamID::TeamA) ++teamScores.TeamAScore;
    if (Mode() == GameMode::TeamFight) SendTeamScores(netservice::CallTarget::All());
}

void GameController::SendTeamScores(netservice::CallTarget target) {
    engine::NetworkView* view = View();
    if (!view) return;
    view->Call("SyncTeamScore", target,
               {GeneralUtils::ShortIt(static_cast<float>(teamScores.TeamAScore)),
                GeneralUtils::ShortIt(static_cast<float>(teamScores.TeamBScore))});
}

// Replaces the totals instead of adding to them, which is why the two zeros sent by
// MatchFinishedCRT clear the scores.
void GameController::SyncTeamScore(std::int16_t teamAScore, std::int16_t teamBscore) {
    teamScores.TeamAScore = teamAScore;
    teamScores.TeamBScore = teamBscore;
    if (IGameWindow* window = IGameWindow::current->Get()) window->UpdateFragsCount();
}

bool GameController::IsTeamMate(TeamID teamId) const {
    const IMatchCharacter* ours = OurPlayer.Get();
    // Without the None test, two players with no team would count as mates.
    return ours && teamId != TeamID::None && teamId == ours->Team();
}

// The team matters only in TeamFight; in the other modes the mode alone picks the colour.
engine::Color GameController::GetTeamColor(TeamID teamId) const {
    switch (Mode()) {
        case GameMode::Sandbox:
        case GameMode::ZombieSurvival:
            return engine::Color::White();
        case GameMode::PvP:
        case GameMode::BattleRoyale:
            return engine::Color::Red();
        case GameMode::FunPhysics:
            return engine::Color::Green();
        case GameMode::TeamFight:
            break;
    }
    if (teamId == TeamID::None) return kMagenta;
    // Each client paints its own side in the first colour, whichever side that is.
    const IMatchSession* session = IMatchSession::current->Get();
    // Read from the session, so it does not depend on OurPlayer existing. A player who chose TeamB
    // sees TeamB in teamA_Color and TeamA in teamB_Color. With no session ownTeam is None, which
    // teamId cannot be here, so both teams get the second colour.
    TeamID ownTeam = session ? session->SelectedTeam() : TeamID::None;
    bool own = teamId == ownTeam;
    if (const DataModel* catalogue = DataModel::instance)
        return own ? catalogue->teamA_Color : catalogue->teamB_Color;
    // Without the catalogue: its default team colours.
    return own ? engine::Color::Blue() : engine::Color::Red();
}

}  // namespace game
