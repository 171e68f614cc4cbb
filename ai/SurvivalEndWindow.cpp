#include "ai/SurvivalEndWindow.h"

#include "character/CharacterMotor.h"
#include "core/LocalizatioManager.h"
#include "core/StorageController.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "match/GameController.h"

namespace game {

TR_REGISTER_COMPONENT(SurvivalEndWindow)

void SurvivalEndWindow::Reflect(engine::TypeBuilder<SurvivalEndWindow>& t) {
    t.Field("currentScore", &SurvivalEndWindow::currentScore)
        .Field("bestScore", &SurvivalEndWindow::bestScore)
        .Field("rewardLabel", &SurvivalEndWindow::rewardLabel)
        .Method("OnPlayAgain", &SurvivalEndWindow::OnPlayAgain)
        .Method("OnMenuBtn", &SurvivalEndWindow::OnMenuBtn);
}

std::string SurvivalEndWindow::ScoreLine(int score) {
    return LocalizatioManager::GetStringByKey("survival_your_score") + std::to_string(score);
}

std::string SurvivalEndWindow::BestLine(int score, int best) {
    return best < score
               ? LocalizatioManager::GetStringByKey("survival_new_record")
               : LocalizatioManager::GetStringByKey("survival_best_score") + std::to_string(best);
}

std::string SurvivalEndWindow::RewardLine(float score) {
    return LocalizatioManager::GetStringByKey("survival_reward") +
           std::to_string(static_cast<int>(score * kRewardShare));
}

void SurvivalEndWindow::Start() {
    GameController* match = GameController::instance;
    CharacterMotor* ours = match ? CharacterMotor::Of(match->OurPlayer.Get()) : nullptr;
    float reached = ours ? ours->survivalScore : 0;
    int score = static_cast<int>(reached);
    StorageController* storage = StorageController::instance;
    int best = storage ? storage->survivalScore() : 0;
    if (currentScore) currentScore->SetText(ScoreLine(score));
    if (bestScore) bestScore->SetText(BestLine(score, best));
    // The store keeps the larger of the two.
    if (storage) storage->SetSurvivalScore(score);
    if (rewardLabel) rewardLabel->SetText(RewardLine(reached));
}

void SurvivalEndWindow::OnPlayAgain() {
    GetWorld().Scenes().LoadScene(GetWorld().Scenes().ActiveSceneName());
}

void SurvivalEndWindow::OnMenuBtn() {
    GameController::GoToMainMenu();
}

}  // namespace game
