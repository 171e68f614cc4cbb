// After a death the local player sees who killed them, counts down, and continues by the button.
#include <gtest/gtest.h>

#include "ResultsWorlds.h"
#include "character/KillerCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "network/MyKillerWindow.h"

namespace results_test {
namespace {

class KillerWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        room = std::make_unique<ResultsWorlds>(game::GameMode::PvP);
        killer = &room->Add("Alice");
        victim = &room->Add("Bob");
        ASSERT_TRUE(room->Enter(*killer));
        ASSERT_TRUE(room->Enter(*victim));
        ASSERT_TRUE(room->StepUntil([&] { return victim->CopyOf(*killer) && killer->CopyOf(*victim); }));
        room->StepFor(1);
        window = victim->Find<game::MyKillerWindow>();
        ASSERT_NE(window, nullptr);
    }
    std::string Counter() { return window->counterText->GetText(); }
    bool CounterShown() { return window->counterText->GetEntity().ActiveInHierarchy(); }

    std::unique_ptr<ResultsWorlds> room;
    ResultsClient* killer = nullptr;
    ResultsClient* victim = nullptr;
    game::MyKillerWindow* window = nullptr;
};

TEST_F(KillerWindowTest, CountsDownFourSecondsThenTheButtonBringsThePlayerBack) {
    EXPECT_FALSE(window->IsShown());
    ASSERT_TRUE(room->Kill(*killer, *victim));
    EXPECT_TRUE(window->IsShown());
    EXPECT_FALSE(victim->Shown("MainUI"));
    EXPECT_EQ(window->killerName->GetText(), "Alice");
    EXPECT_TRUE(window->killerName->GetEntity().ActiveInHierarchy());
    EXPECT_FALSE(window->continueBtn->interactable);
    // One number a second, 4 to 1, and the button wakes as the last one goes.
    const std::pair<double, const char*> readings[] = {{0.5, "4"}, {1.5, "3"}, {2.5, "2"}, {3.5, "1"}};
    double at = 0;
    for (const auto& [time, shown] : readings) {
        room->StepFor(time - at);
        at = time;
        EXPECT_EQ(Counter(), shown) << "at " << time << " s";
        EXPECT_TRUE(CounterShown());
        EXPECT_FALSE(window->continueBtn->interactable) << "at " << time << " s";
    }
    room->StepFor(0.6);
    EXPECT_TRUE(window->continueBtn->interactable);
    EXPECT_FALSE(CounterShown());
    // The killer camera looks at the killer meanwhile.
    auto* camera = victim->Find<game::KillerCamera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->IsEnabled());
    EXPECT_EQ(camera->target.Get(), &victim->CopyOf(*killer)->GetTransform());

    // A click on the button, through the pointer as a finger does.
    engine::UiDriver ui(victim->World());
    ASSERT_TRUE(ui.Click("ContinueBtn"));
    room->StepFor(1);
    EXPECT_FALSE(window->IsShown());
    EXPECT_TRUE(victim->Shown("MainUI"));
    EXPECT_FALSE(camera->IsEnabled());
    EXPECT_GT(victim->Ours()->HP(), 0);
    EXPECT_EQ(victim->Ours()->HP(), victim->Ours()->playerInfo.max_hp);
}

TEST_F(KillerWindowTest, TheButtonDoesNothingBeforeTheCountdownEnds) {
    ASSERT_TRUE(room->Kill(*killer, *victim));
    room->StepFor(2);
    engine::UiDriver ui(victim->World());
    ui.Click("ContinueBtn");
    room->StepFor(1);
    EXPECT_TRUE(window->IsShown());
    EXPECT_LE(victim->Ours()->HP(), 0);
}

TEST_F(KillerWindowTest, APeriodEndClosesTheWindow) {
    ASSERT_TRUE(room->Kill(*killer, *victim));
    room->In(*victim, [&] {
        game::GameController::MatchFinidhed->Invoke();
        return 0;
    });
    EXPECT_FALSE(window->IsShown());
}

TEST_F(KillerWindowTest, EveryDeathOpensItAgain) {
    for (int death = 1; death <= 2; ++death) {
        ASSERT_TRUE(room->Kill(*killer, *victim)) << "death " << death;
        EXPECT_TRUE(window->IsShown());
        room->StepFor(4.2);
        room->In(*victim, [&] {
            window->continueBtn->Press();
            return 0;
        });
        ASSERT_TRUE(room->StepUntil([&] { return victim->Ours()->HP() > 0; }, 120));
        EXPECT_FALSE(window->IsShown());
        room->StepFor(0.5);
    }
}

}  // namespace
}  // namespace results_test
