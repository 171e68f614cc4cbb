// In ZombieSurvival the frag counter shows the local player's survival score beside the best
// score kept, under a zombie's picture, and the match clock goes with its frame.
#include <gtest/gtest.h>

#include <string>

#include "WindowFixture.h"
#include "core/StorageController.h"
#include "engine/core/Entity.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/CaseNames.h"

namespace uitest {
namespace {

// The other panel paths in these tests are written out in full; this one is shared because Label
// also builds the paths of the panel's controls from it.
constexpr const char* kPanel = "MainUI/FragsWidget/ZombieSurvPanel";

class SurvivalScorePanel : public ModeWindowTest {
protected:
    // The mode has to be set before the base SetUp, which makes a window in it. The storage can
    // only be added once that SetUp has built the world, so the window is then opened a second
    // time, with the storage already there.
    void SetUp() override {
        mode = game::GameMode::ZombieSurvival;
        ModeWindowTest::SetUp();
        storage = world.CreateEntity("Storage")->AddComponent<game::StorageController>();
        ReopenWindow();
    }
    // A missing control already fails the test inside Control; a control without a Text gives
    // "(none)", which matches no expected score.
    std::string Label(const std::string& name) {
        engine::Entity* e = Control(std::string(kPanel) + "/" + name);
        engine::Text* text = e ? e->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "(none)";
    }
    game::StorageController* storage = nullptr;
};

TEST_F(SurvivalScorePanel, TakesThePlaceOfTheFragsAndOfTheClock) {
    EXPECT_TRUE(Shown(kPanel));
    EXPECT_FALSE(Shown("MainUI/FragsWidget/DeathMatchPanel"));
    EXPECT_FALSE(Shown("MainUI/FragsWidget/TeamFightPanel"));
    // No empty clock frame is left at the top of the screen.
    EXPECT_FALSE(Shown("MainUI/MatchClock"));
    engine::Entity* icon = Control(std::string(kPanel) + "/Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetComponent<engine::Image>()->sprite.Name(), "Icon_zombie");
}

struct ScoreCase {
    const char* what;
    float score;
    int storedBest;
    const char* shownScore;
    const char* shownBest;
};

class SurvivalScores : public SurvivalScorePanel,
                       public ::testing::WithParamInterface<ScoreCase> {};

// Record and score are both set before the single Step, so one frame must be enough to bring both
// labels up to date.
TEST_P(SurvivalScores, ShowTheScoreAndTheBestKept) {
    storage->SetSurvivalScore(GetParam().storedBest);
    player->survivalScore = GetParam().score;
    Step();
    EXPECT_EQ(Label("Score"), GetParam().shownScore);
    EXPECT_EQ(Label("Best"), GetParam().shownBest);
}

// The score is cut, not rounded: 99.9 shows as 99. The best is the larger of the two numbers, so
// 130 against a stored 120 shows 130 twice.
INSTANTIATE_TEST_SUITE_P(
    Window, SurvivalScores,
    ::testing::Values(ScoreCase{"a fresh run", 0, 0, "0", "0"},
                      ScoreCase{"below the record", 30, 120, "30", "120"},
                      ScoreCase{"a part point is not counted", 99.9f, 120, "99", "120"},
                      ScoreCase{"a new record shows as the best at once", 130, 120, "130", "130"}),
    testsupport::NamedByWhat<ScoreCase>);

// No record is stored here, so the best has to climb with the score.
TEST_F(SurvivalScorePanel, FollowsTheScoreAsZombiesFall) {
    Step();
    EXPECT_EQ(Label("Score"), "0");
    player->survivalScore += 10;
    Step();
    EXPECT_EQ(Label("Score"), "10");
    player->survivalScore += 10;
    Step();
    EXPECT_EQ(Label("Score"), "20");
    EXPECT_EQ(Label("Best"), "20");
}

class FragsInPvP : public ModeWindowTest {};

// The mode is left at the fixture's default, PvP.
TEST_F(FragsInPvP, OtherModesKeepTheSurvivalPanelAndTheClockFrame) {
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_TRUE(Shown("MainUI/FragsWidget/DeathMatchPanel"));
    EXPECT_TRUE(Shown("MainUI/MatchClock"));
}

}  // namespace
}  // namespace uitest
