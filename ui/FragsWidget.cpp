/*
 * Picks the score panel for the current game mode once in Start, and writes the numbers whenever
 * UpdateFragsCount is called. Both methods switch on the mode from the game configuration, so a
 * new mode with a score needs a case in each. The widget stores no score itself: the values are
 * read afresh from the match controller or the local player.
 */
#include "ui/FragsWidget.h"

#include <string>

#include "engine/core/Entity.h"
#include "engine/ui/Text.h"
#include "match/GameController.h"

namespace game {

TR_REGISTER_COMPONENT(FragsWidget)

namespace {
// Accepts null, so Start can switch both panels without checking which of them the window has.
void Show(engine::Entity* panel, bool shown) {
    if (panel) panel->SetActive(shown);
}

void Write(engine::Text* label, int value) {
    if (label) label->SetText(std::to_string(value));
}
}  // namespace

void FragsWidget::Reflect(engine::TypeBuilder<FragsWidget>& t) {
    t.Field("DeathMatchPanel", &FragsWidget::DeathMatchPanel)
        .Field("TeamFightPanel", &FragsWidget::TeamFightPanel)
        .Field("fragsCount", &FragsWidget::fragsCount)
        .Field("TeamA_fragsCount", &FragsWidget::TeamA_fragsCount)
        .Field("TeamB_fragsCount", &FragsWidget::TeamB_fragsCount)
        .Method("UpdateFragsCount", &FragsWidget::UpdateFragsCount);
}

void FragsWidget::Start() {
    switch (GameController::gameConfigData->gameMode()) {
        case GameMode::PvP:
            Show(DeathMatchPanel, true);
            Show(TeamFightPanel, false);
            break;
        case GameMode::TeamFight:
            Show(DeathMatchPanel, false);
            Show(TeamFightPanel, true);
            break;
        case GameMode::Sandbox:
        case GameMode::ZombieSurvival:
            Show(DeathMatchPanel, false);
            Show(TeamFightPanel, false);
            break;
        default:
            break;  // the other modes keep the panels as the window has them
    }
    // Fills the labels at once, so they need not wait for the first change of score; without a
    // match controller they keep the text they have.
    UpdateFragsCount();
}

void FragsWidget::UpdateFragsCount() {
    GameController* match = GameController::instance;
    if (!match) return;
    switch (GameController::gameConfigData->gameMode()) {
        case GameMode::PvP:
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

}  // namespace game
