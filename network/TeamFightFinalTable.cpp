/*
 * Builds the two-team end table from the match's scores and result rows, pays the local player and
 * logs what was shown. Showing the panel leads to MakeTable, either through OnEnable or, when it
 * is already open, straight from ShowTable. MakeTable settles the winner first, because the
 * panels, the winners' bonus and the log entry depend on it. It then replaces the old rows, fills
 * both sides' lists, pays, and pushes one ShownTable at the end. Since building and paying are one
 * step, each rebuild with a match controller pays again if the local player is among the rows.
 */
#include "network/TeamFightFinalTable.h"

#include <string>

#include "core/LocalizatioManager.h"
#include "core/MatchReward.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "match/GameController.h"
#include "network/MultiplayerController.h"
#include "network/PanelRows.h"
#include "network/ResultRows.h"
#include "network/ShownTables.h"
#include "network/TeamPlayerRowFinal.h"

namespace game {

TR_REGISTER_COMPONENT(TeamFightFinalTable)

namespace {
// The side's own name, or its letter while the room gives it none.
std::string SideName(TeamID team) {
    // The lookup is by side, so a custom name wins over the localized letter only when it is not
    // empty.
    std::string custom = MultiplayerController::GetTeamCustomName(team);
    if (!custom.empty()) return custom;
    return LocalizatioManager::GetStringByKey(team == TeamID::TeamA ? "team_a_caps"
                                                                    : "team_b_caps");
}
}  // namespace

void TeamFightFinalTable::Reflect(engine::TypeBuilder<TeamFightFinalTable>& t) {
    // The quoted name is registered separately from the member pointer, so renaming a member alone
    // leaves the registered name as it was.
    t.Field("teamPlayerRowFinal", &TeamFightFinalTable::teamPlayerRowFinal)
        .Field("teamAPlayersScrollContent", &TeamFightFinalTable::teamAPlayersScrollContent)
        .Field("teamBPlayersScrollContent", &TeamFightFinalTable::teamBPlayersScrollContent)
        .Field("WinnerTeamName", &TeamFightFinalTable::WinnerTeamName)
        .Field("winnerTeamRewardLabel", &TeamFightFinalTable::winnerTeamRewardLabel)
        .Field("winnerTeamRewardPanel", &TeamFightFinalTable::winnerTeamRewardPanel)
        .Field("WinnerPanel", &TeamFightFinalTable::WinnerPanel)
        .Field("DrawPanel", &TeamFightFinalTable::DrawPanel)
        .Field("totalExpLabel", &TeamFightFinalTable::totalExpLabel)
        .Field("totalCoinsLabel", &TeamFightFinalTable::totalCoinsLabel)
        .Method("ShowTable", &TeamFightFinalTable::ShowTable)
        .Method("HideTable", &TeamFightFinalTable::HideTable)
        .Method("OnLoadMenu", &TeamFightFinalTable::OnLoadMenu)
        .Method("OnPlayAgain", &TeamFightFinalTable::OnPlayAgain);
}

void TeamFightFinalTable::OnCreate() {
    instance = this;
}

void TeamFightFinalTable::OnDestroy() {
    // Cleared only while it still points here: if another panel has been created since and taken
    // the slot, its registration must survive this one's end.
    if (instance.Get() == this) instance = nullptr;
}

// A 3:2 score gives team A and 2:3 gives team B. None stands for a draw, and the rest of this file
// tests for it to mean "nobody gets the bonus".
TeamID TeamFightFinalTable::Winner(int teamAScore, int teamBScore) {
    if (teamAScore > teamBScore) return TeamID::TeamA;
    if (teamBScore > teamAScore) return TeamID::TeamB;
    return TeamID::None;
}

// Zero frags are lifted to the same 2 that one frag earns; from there each frag adds one, so 5
// frags give 6. The side makes no difference here; RewardOf adds what depends on it.
int TeamFightFinalTable::GetRewardByFrag(int frags, TeamID) {
    return frags == 0 ? 2 : frags + 1;
}

// The base reward plus the winners' bonus: 5 frags earn 6 on the losing side or in a draw, and 6 +
// 3 = 9 on the winning side.
int TeamFightFinalTable::RewardOf(int frags, TeamID team, TeamID winner) {
    int reward = GetRewardByFrag(frags, team);
    // The None test matters for a player without a side: in a draw their team would equal the
    // winner, and they would collect the bonus.
    if (winner != TeamID::None && team == winner) reward += WinnerTeamReward();
    return reward;
}

// Remembers each row it makes in rows, which is how the next MakeTable finds what to destroy.
// Returns null when no row could be made, so callers must check.
engine::Entity* TeamFightFinalTable::AddRow(engine::Transform* container) {
    engine::Entity* row = AddPanelRow(GetWorld(), teamPlayerRowFinal.Get(), container);
    if (row) rows.emplace_back(row);
    return row;
}

void TeamFightFinalTable::ShowTable() {
    // Opening it builds it (once it shows); an open table is built again.
    if (!GetEntity().ActiveSelf())
        GetEntity().SetActive(true);
    else if (GetEntity().ActiveInHierarchy())
        MakeTable();
}

void TeamFightFinalTable::OnEnable() {
    MakeTable();
}

// Does the whole build in one pass. Without a match controller it returns before touching
// anything, so the old rows stay, nobody is paid and nothing is logged.
void TeamFightFinalTable::MakeTable() {
    GameController* match = GameController::instance;
    if (!match) {
        engine::Log::Error("TeamFightFinalTable: no match controller; no table");
        return;
    }
    winnerTeam = Winner(match->teamScores.TeamAScore, match->teamScores.TeamBScore);
    bool draw = winnerTeam == TeamID::None;
    ShowPanelPart(DrawPanel.Get(), draw);
    ShowPanelPart(WinnerPanel.Get(), !draw);

    // The previous rows go before new ones are added; otherwise a rebuilt table would list every
    // player twice. A reference whose entity is already gone is skipped.
    for (const auto& row : rows)
        if (engine::Entity* e = row.Get()) GetWorld().Destroy(e);
    rows.clear();

    ShownTable shown;
    shown.mode = GameMode::TeamFight;
    shown.winner = winnerTeam;
    // One snapshot of the players serves both the lists and the payment, so the reward shown in a
    // row and the one paid come from the same frags.
    std::vector<PlayerStruct> players = CollectResultRows(*match);
    // Places are counted per side: players in the order A, B, A get places 1, 1 and 2.
    int placeA = 0, placeB = 0;
    // Team A's list first, then team B's, each in its own order.
    for (TeamID side : {TeamID::TeamA, TeamID::TeamB}) {
        for (const PlayerStruct& player : players) {
            if (player.team != side) continue;
            int place = side == TeamID::TeamA ? ++placeA : ++placeB;
            int reward = RewardOf(player.frags, player.team, winnerTeam);
            // The log row is stored before the visible one is attempted, so a missing prefab or
            // container does not shorten the record.
            shown.rows.push_back({player.name, player.team, player.frags, reward, player.isMine});
            engine::Transform* container = side == TeamID::TeamA ? teamAPlayersScrollContent.Get()
                                                                 : teamBPlayersScrollContent.Get();
            if (engine::Entity* row = AddRow(container)) {
                if (auto* script = row->GetComponent<TeamPlayerRowFinal>()) {
                    script->SetOrder(place);
                    script->SetName(player.name);
                    script->SetFrags(player.frags);
                    script->SetReward(reward);
                }
            }
            // Reached only for a player on team A or B, so a local player without a side keeps
            // place 0.
            if (player.isMine) shown.place = place;
        }
    }
    // The local player is paid whether or not they are on a side.
    for (const PlayerStruct& player : players) {
        if (!player.isMine) continue;
        int reward = RewardOf(player.frags, player.team, winnerTeam);
        if (engine::Text* label = totalExpLabel.Get()) label->SetText(std::to_string(reward));
        if (engine::Text* label = totalCoinsLabel.Get()) label->SetText(std::to_string(reward));
        // One number serves as both amounts, coins and experience alike. Payment does not depend
        // on the labels above, which may be unset.
        PayMatchReward(reward, reward);
        shown.coins = shown.experience = reward;
    }
    if (!draw) {
        if (engine::Text* label = WinnerTeamName.Get()) label->SetText(SideName(winnerTeam));
    }
    // Pushed last, when the rows, place and amounts are all filled in; shown is moved from here
    // and must not be used afterwards.
    ShownTables::log->push_back(std::move(shown));
}

void TeamFightFinalTable::HideTable() {
    ShowPanelPart(&GetEntity(), false);
}

void TeamFightFinalTable::OnLoadMenu() {
    GameController::GoToMainMenu();
}

void TeamFightFinalTable::OnPlayAgain() {
    // Without a match controller the button does nothing.
    if (GameController* match = GameController::instance) match->OnClickPlayAgain();
}

}  // namespace game
