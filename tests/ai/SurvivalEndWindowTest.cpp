// The survival end window shows the run's score, the best score or a new record, and the
// reward, and keeps the better of the run's score and the stored best.
#include <gtest/gtest.h>

#include "ZombieRoom.h"
#include "ai/SurvivalEndWindow.h"
#include "core/LocalizatioManager.h"
#include "core/StorageController.h"
#include "engine/core/Entity.h"
#include "engine/ui/Text.h"
#include "support/CaseNames.h"

namespace aitest {
namespace {

// One finished run: the score and stored best that go in, then the three lines and the stored best
// expected afterwards. The score is a float while the best is an int, so the cases also settle
// what becomes of a fraction.
struct EndCase {
    const char* what;
    float score;
    int storedBest;
    const char* scoreLine;
    const char* bestLine;
    const char* rewardLine;
    int bestAfter;
};

class SurvivalEnd : public ZombieRoom, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SurvivalEnd, ShowsTheRunAndKeepsTheBest) {
    const EndCase& c = GetParam();
    Client& a = Join({0, 0, 0});
    game::SurvivalEndWindow* window = nullptr;
    In(a, [&] {
        // The stored best and the score are set before the window exists, so it cannot start from
        // older values. Its labels are attached in the same block, before the first step.
        game::StorageController::instance->SetSurvivalScore(c.storedBest);
        a.player->survivalScore = c.score;
        engine::Entity* panel = a.world->CreateEntity("SurvivalEndPanel");
        window = panel->AddComponent<game::SurvivalEndWindow>();
        window->currentScore = panel->AddComponent<engine::Text>();
        window->bestScore = a.world->CreateEntity("Best")->AddComponent<engine::Text>();
        window->rewardLabel = a.world->CreateEntity("Reward")->AddComponent<engine::Text>();
    });
    Step(2);
    EXPECT_EQ(window->currentScore->text, c.scoreLine);
    EXPECT_EQ(window->bestScore->text, c.bestLine);
    EXPECT_EQ(window->rewardLabel->text, c.rewardLine);
    // Read back from storage, not from the label, to show that the better score was really kept.
    In(a, [&] { EXPECT_EQ(game::StorageController::instance->survivalScore(), c.bestAfter); });
}

// Fractions are dropped, not rounded: 99.9 shows as 99. The rewards fit a quarter of the score cut
// to a whole number: 99.9 gives 24.975 and so 24, 130 gives 32.5 and so 32, 120 gives 30.
// Equalling the best is not a record, so the third case still shows the best score.
INSTANTIATE_TEST_SUITE_P(Runs, SurvivalEnd,
                         ::testing::Values(EndCase{"below the best", 99.9f, 120, "Your score: 99",
                                                   "Best score: 120", "Reward: 24", 120},
                                           EndCase{"a new record", 130, 120, "Your score: 130",
                                                   "New record!", "Reward: 32", 130},
                                           EndCase{"equal to the best", 120, 120, "Your score: 120",
                                                   "Best score: 120", "Reward: 30", 120}),
                         testsupport::NamedByWhat<EndCase>);

// In Russian the same lines read in Russian, numbers and all.
TEST(SurvivalEndLines, ReadInThePlayersLanguage) {
    using game::LanguageKey;
    using game::LocalizatioManager;
    using game::SurvivalEndWindow;
    // The language is set through a static call and outlasts this test. The lines are therefore
    // collected first and English is restored before the comparison, so a mismatch cannot leave
    // Russian on for later tests.
    LocalizatioManager::SetLanguageKey(LanguageKey::Russian);
    std::vector<std::string> russian = {
        SurvivalEndWindow::ScoreLine(99), SurvivalEndWindow::BestLine(99, 120),
        SurvivalEndWindow::BestLine(130, 120), SurvivalEndWindow::RewardLine(99.9f)};
    LocalizatioManager::SetLanguageKey(LanguageKey::English);
    EXPECT_EQ(russian, (std::vector<std::string>{"Твой счёт: 99", "Рекорд: 120", "Новый рекорд!",
                                                 "Награда: 24"}));
}

}  // namespace
}  // namespace aitest

namespace aitest {
namespace {

class SurvivalEndPanel : public ZombieRoom {};

// Uses the game's own template where SurvivalEnd builds its window by hand, so this also covers
// whether the template connects the three labels.
TEST_F(SurvivalEndPanel, TheGamesPanelShowsTheRunOnItsLabels) {
    Client& a = Join({0, 0, 0});
    game::SurvivalEndWindow* window = nullptr;
    In(a, [&] {
        a.player->survivalScore = 130;
        engine::Entity* panel = a.world->InstantiateTemplate("SurvivalEndPanel");
        // A failed assertion here leaves only the lambda, not the test. `window` then stays null
        // and the check after the block stops the test.
        ASSERT_NE(panel, nullptr);
        window = panel->GetComponent<game::SurvivalEndWindow>();
    });
    ASSERT_NE(window, nullptr);
    Step(2);
    ASSERT_TRUE(window->currentScore && window->bestScore && window->rewardLabel);
    EXPECT_EQ(window->currentScore->text, "Your score: 130");
    // No best is stored in this test, so the line relies on the room starting with one below 130.
    EXPECT_EQ(window->bestScore->text, "New record!");
    EXPECT_EQ(window->rewardLabel->text, "Reward: 32");
}

}  // namespace
}  // namespace aitest
