/*
 * Shows the score panel that fits the game mode and keeps its numbers up to date. Start picks the
 * panels and subscribes to the room's events. PvP and team scores change only when
 * UpdateFragsCount is called, while the survival scores are polled by Update. Labels and panels
 * may be unset, in which case their writes are skipped.
 */
#include "ui/FragsWidget.h"

#include <algorithm>
#include <string>

#include "character/CharacterMotor.h"
#include "core/StorageController.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/GameController.h"
#include "network/MultiplayerController.h"

namespace game {

TR_REGISTER_COMPONENT(FragsWidget)

namespace {
void Show(engine::Entity* panel, bool shown) {
    if (panel) panel->SetActive(shown);
}

void Write(engine::Text* label, int value) {
    if (label) label->SetText(std::to_string(value));
}

// Reads the mode from the game's configuration at each call, so nothing here holds a copy that
// could go stale.
GameMode Mode() {
    return GameController::gameConfigData->gameMode();
}
}  // namespace

void FragsWidget::Reflect(engine::TypeBuilder<FragsWidget>& t) {
    t.Field("DeathMatchPanel", &FragsWidget::DeathMatchPanel)
        .Field("TeamFightPanel", &FragsWidget::TeamFightPanel)
        .Field("ZombieSurvPanel", &FragsWidget::ZombieSurvPanel)
        .Field("fragsCount", &FragsWidget::fragsCount)
        .Field("TeamA_fragsCount", &FragsWidget::TeamA_fragsCount)
        .Field("TeamB_fragsCount", &FragsWidget::TeamB_fragsCount)
        .Field("teamA_name", &FragsWidget::teamA_name)
        .Field("teamB_name", &FragsWidget::teamB_name)
        .Field("teamA_icon", &FragsWidget::teamA_icon)
        .Field("teamB_icon", &FragsWidget::teamB_icon)
        .Field("OtherPlayersListBtn", &FragsWidget::OtherPlayersListBtn)
        .Field("curZWave", &FragsWidget::curZWave)
        .Field("survivalScoreLabel", &FragsWidget::survivalScoreLabel)
        .Field("bestSurvivalScoreLabel", &FragsWidget::bestSurvivalScoreLabel)
        .Method("UpdateFragsCount", &FragsWidget::UpdateFragsCount)
        .Method("OnZWaveChanged", &FragsWidget::OnZWaveChanged);
}

void FragsWidget::Start() {
    // Subscribed in every mode; the handler itself ignores all but Sandbox. Passing `this` as the
    // owner lets OnDestroy find the entry again.
    MultiplayerController::MasterClientChanged->Add(this, [this] { OnMasterClientChanged(); });
    switch (Mode()) {
        case GameMode::PvP:
            Show(DeathMatchPanel, true);
            Show(TeamFightPanel, false);
            Show(ZombieSurvPanel, false);
            break;
        case GameMode::TeamFight:
            // Only this mode shows team names, so only it listens for changes to the room's
            // properties.
            MultiplayerController::RoomPropertiesChanged->Add(this,
                                                              [this] { UpdateTeamsCustomNames(); });
            Show(DeathMatchPanel, false);
            Show(TeamFightPanel, true);
            // Fills in the names the room has now; the event brings only later changes.
            UpdateTeamsCustomNames();
            Show(ZombieSurvPanel, false);
            break;
        case GameMode::Sandbox:
            Show(DeathMatchPanel, false);
            Show(TeamFightPanel, false);
            ShowListButtonToMaster();
            Show(ZombieSurvPanel, false);
            break;
        case GameMode::ZombieSurvival:
            Show(DeathMatchPanel, false);
            Show(TeamFightPanel, false);
            Show(ZombieSurvPanel, true);
            break;
        default:
            break;  // the other modes keep the panels as the window has them
    }
    // Gives the PvP and team labels their first values without waiting for a score to change. In
    // the other modes it does nothing.
    UpdateFragsCount();
}

// Kills raise the survival score without a frag, so the survival panel follows the score itself.
void FragsWidget::Update() {
    if (Mode() == GameMode::ZombieSurvival) ShowSurvivalScores();
}

// The best score follows the current one once that passes the stored record: with 100 stored and
// 120 scored both labels show 120, while with 300 stored the best stays at 300. With no local
// character the score counts as 0.
void FragsWidget::ShowSurvivalScores() {
    CharacterMotor* ours = CharacterMotor::Local();
    int score = ours ? static_cast<int>(ours->survivalScore) : 0;
    StorageController* storage = StorageController::instance;
    int best = std::max(score, storage ? storage->survivalScore() : 0);
    // This runs every frame, so a label is rewritten only when its number changes. The remembered
    // values start at -1, which no score of 0 or more equals, so the first frame writes even a
    // zero.
    if (score != shownScore_) Write(survivalScoreLabel.Get(), score);
    if (best != shownBest_) Write(bestSurvivalScoreLabel.Get(), best);
    shownScore_ = score;
    shownBest_ = best;
}

// The callbacks capture `this`, so they have to be removed before the widget is gone.
void FragsWidget::OnDestroy() {
    MultiplayerController::MasterClientChanged->RemoveAll(this);
    MultiplayerController::RoomPropertiesChanged->RemoveAll(this);
}

void FragsWidget::UpdateFragsCount() {
    GameController* match = GameController::instance;
    if (!match) return;
    switch (Mode()) {
        case GameMode::PvP:
            // With no local player yet, the label keeps the text it has.
            if (IMatchCharacter* ours = match->OurPlayer.Get()) Write(fragsCount, ours->Frags());
            break;
        case GameMode::TeamFight:
            Write(TeamA_fragsCount, match->teamScores.TeamAScore);
            Write(TeamB_fragsCount, match->teamScores.TeamBScore);
            break;
        default:
            break;
    }
}

void FragsWidget::UpdateTeamsCustomNames() {
    if (engine::Text* label = teamA_name.Get())
        label->SetText(MultiplayerController::GetTeamCustomName(TeamID::TeamA));
    if (engine::Text* label = teamB_name.Get())
        label->SetText(MultiplayerController::GetTeamCustomName(TeamID::TeamB));
}

// Without a network service nobody counts as the master, and the button is hidden.
void FragsWidget::ShowListButtonToMaster() {
    engine::NetworkService* net = engine::NetworkService::Of(GetWorld());
    Show(OtherPlayersListBtn, net && net->IsMasterClient());
}

// The master role can pass to another client during play, so the button is shown or hidden anew on
// each change.
void FragsWidget::OnMasterClientChanged() {
    if (Mode() == GameMode::Sandbox) ShowListButtonToMaster();
}

// Waves are counted from zero but shown from one: wave 0 reads as 1.
void FragsWidget::OnZWaveChanged(int wave) {
    Write(curZWave.Get(), wave + 1);
}

}  // namespace game
