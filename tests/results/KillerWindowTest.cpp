// After a death the local player sees who killed them, counts down, and continues by the button.
#include <gtest/gtest.h>

#include "ResultsWorlds.h"
#include "character/KillerCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "network/MyKillerWindow.h"
#include "support/CaseNames.h"

namespace results_test {
namespace {

// Sets up a two-player match in which Alice kills and Bob dies. The window under test is the one
// on Bob's client.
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
    // Asks the whole hierarchy, so a counter under a hidden parent also counts as not shown.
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
    // Holds the time already stepped, so each pass steps only the difference. The readings fall in
    // mid-second, which leaves half a second on either side for a late start of the countdown.
    double at = 0;
    for (const auto& [time, shown] : readings) {
        room->StepFor(time - at);
        at = time;
        EXPECT_EQ(Counter(), shown) << "at " << time << " s";
        EXPECT_TRUE(CounterShown());
        EXPECT_FALSE(window->continueBtn->interactable) << "at " << time << " s";
    }
    // 3.5 + 0.6 = 4.1 seconds, just past the end of the countdown.
    room->StepFor(0.6);
    EXPECT_TRUE(window->continueBtn->interactable);
    EXPECT_FALSE(CounterShown());
    // The killer camera looks at the killer meanwhile.
    auto* camera = victim->Find<game::KillerCamera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->IsEnabled());
    // The target is the copy of Alice in Bob's world, not the character on her own client.
    EXPECT_EQ(camera->target.Get(), &victim->CopyOf(*killer)->GetTransform());

    // A click on the button, through the pointer as a finger does.
    engine::UiDriver ui(victim->World());
    ASSERT_TRUE(ui.Click("ContinueBtn"));
    room->StepFor(1);
    EXPECT_FALSE(window->IsShown());
    EXPECT_TRUE(victim->Shown("MainUI"));
    EXPECT_FALSE(camera->IsEnabled());
    EXPECT_GT(victim->Ours()->HP(), 0);
    // The player comes back with full health, not merely alive.
    EXPECT_EQ(victim->Ours()->HP(), victim->Ours()->playerInfo.max_hp);
}

TEST_F(KillerWindowTest, TheButtonDoesNothingBeforeTheCountdownEnds) {
    ASSERT_TRUE(room->Kill(*killer, *victim));
    room->StepFor(2);
    engine::UiDriver ui(victim->World());
    // The answer of Click is left unchecked, since the test is about its effect. The second that
    // follows brings the time to three, still inside the countdown, so the window must stay open
    // and Bob dead.
    ui.Click("ContinueBtn");
    room->StepFor(1);
    EXPECT_TRUE(window->IsShown());
    EXPECT_LE(victim->Ours()->HP(), 0);
}

TEST_F(KillerWindowTest, APeriodEndClosesTheWindow) {
    ASSERT_TRUE(room->Kill(*killer, *victim));
    // Raises the end-of-period event by hand in Bob's context instead of playing a whole period.
    // The window has to close without the button and before the countdown is over.
    room->In(*victim, [&] {
        game::GameController::MatchFinidhed->Invoke();
        return 0;
    });
    EXPECT_FALSE(window->IsShown());
}

TEST_F(KillerWindowTest, EveryDeathOpensItAgain) {
    // The second round shows that the window and its countdown start afresh after a return to
    // play.
    for (int death = 1; death <= 2; ++death) {
        ASSERT_TRUE(room->Kill(*killer, *victim)) << "death " << death;
        EXPECT_TRUE(window->IsShown());
        // The button is pressed directly here, so the wait has to outlast the four seconds first.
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

// What the title and the name read after each way of dying.
enum class Death { Shot, Fell, KnockedOff, Unnamed };

// One way of dying and what the window should then read. The first field also supplies the test's
// name.
struct DeathCase {
    const char* what;
    Death death;
    const char* title;
    const char* name;  // none: the name label is hidden
};

class DeathWays : public KillerWindowTest {
protected:
    // The victim dies as the case says, seen on the victim's own client.
    bool Die(Death death) {
        // Health is read from Bob's own character, so Die returns true only once the death has
        // reached his client.
        game::CharacterMotor* target = victim->Ours();
        int shooterId = killer->Ours()->ViewId();
        if (death == Death::Shot) return room->Kill(*killer, *victim);
        if (death == Death::KnockedOff) {
            // Alice's client hits its copy of Bob for 10, and the wait lasts until his own health
            // drops. Only then does he fall, so the hit is known before the death and the fall
            // counts as her kill. Falling sooner could read as a plain fall.
            game::CharacterMotor* copy = killer->CopyOf(*victim);
            room->In(*killer, [&] {
                copy->ApplyDamage(10, shooterId);
                return 0;
            });
            if (!room->StepUntil([&] { return target->HP() < target->playerInfo.max_hp; }, 240))
                return false;
        }
        room->In(*victim, [&] {
            if (death == Death::Unnamed)
                target->ApplyDamage(255, 0);  // a monster's bite names no character
            else
                target->DieOfFall();
            return 0;
        });
        return room->StepUntil([&] { return target->HP() <= 0; }, 240);
    }
    std::string Title() { return window->titleText->GetText(); }
    bool NameShown() { return window->killerName->GetEntity().ActiveInHierarchy(); }
};

// Adds the parameter to the fixture that knows the ways of dying. The plain fixture stays usable
// for tests without a case.
class KillerWindowDeaths : public DeathWays, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(KillerWindowDeaths, TheTitleSaysWhatTookThePlayerOutOfPlay) {
    const DeathCase& c = GetParam();
    ASSERT_TRUE(Die(c.death));
    ASSERT_TRUE(window->IsShown());
    EXPECT_EQ(Title(), c.title);
    if (c.name) {
        EXPECT_TRUE(NameShown());
        EXPECT_EQ(window->killerName->GetText(), c.name);
    } else {
        // A hidden label may still hold an earlier text, so a failure prints it.
        EXPECT_FALSE(NameShown()) << "shows \"" << window->killerName->GetText() << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, KillerWindowDeaths,
    ::testing::Values(DeathCase{"shot by a player", Death::Shot, "YOU WERE KILLED BY", "Alice"},
                      DeathCase{"fell out of the world", Death::Fell, "YOU FELL OUT OF THE WORLD",
                                nullptr},
                      DeathCase{"knocked off by a player", Death::KnockedOff,
                                "YOU WERE KILLED BY", "Alice"},
                      DeathCase{"killed by no character", Death::Unnamed, "YOU WERE KILLED",
                                nullptr}),
    testsupport::NamedByWhat<DeathCase>);

TEST_F(DeathWays, TheNextDeathAfterAFallIsNoFall) {
    ASSERT_TRUE(Die(Death::Fell));
    EXPECT_EQ(Title(), "YOU FELL OUT OF THE WORLD");
    room->StepFor(4.2);
    room->In(*victim, [&] {
        window->continueBtn->Press();
        return 0;
    });
    game::CharacterMotor* target = victim->Ours();
    // Waits for full health rather than any health, so that the second death starts from a
    // complete return.
    ASSERT_TRUE(room->StepUntil([&] { return target->HP() >= target->playerInfo.max_hp; }, 240));
    // A death that names no character has a title of its own, so a fall remembered from the first
    // death would show up in it.
    ASSERT_TRUE(Die(Death::Unnamed));
    EXPECT_EQ(Title(), "YOU WERE KILLED");
}

}  // namespace
}  // namespace results_test
