// The autopilot answers the match's panels as a player does.
#include <gtest/gtest.h>

#include "ResultsWorlds.h"
#include "engine/core/Entity.h"
#include "network/MyKillerWindow.h"
#include "network/ShownTables.h"
#include "network/TeamSelectionPanel.h"
#include "sim/Autopilot.h"

namespace results_test {
namespace {

// Runs inside the client's own context. The entity is kept across scenes because it may be added
// before the client enters the room, as the first test does.
game::Autopilot* AddAutopilot(ResultsWorlds& room, ResultsClient& c, std::uint64_t seed) {
    return room.In(c, [&] {
        engine::Entity* e = c.World().CreateEntity("Autopilot");
        e->KeepAcrossScenes();
        auto* pilot = e->AddComponent<game::Autopilot>();
        pilot->Seed(seed);
        pilot->armed = false;
        return pilot;
    });
}

TEST(AutopilotPanels, PicksTheSmallerSideByItsButton) {
    ResultsWorlds room(game::GameMode::TeamFight);
    ResultsClient& first = room.Add();
    ASSERT_TRUE(room.Enter(first));
    ResultsClient& second = room.Add();
    AddAutopilot(room, second, 3);
    ASSERT_TRUE(room.Enter(second, false));
    auto* panel = second.Find<game::TeamSelectionPanel>();
    // The lists come up, and the autopilot answers before the panel would on its own.
    ASSERT_TRUE(room.StepUntil([&] { return panel->Chosen() != game::TeamID::None; }, 120));
    // Adds a sixtieth of a second per check, from the choice until the character exists. A total
    // below the panel's own waiting time shows that the button ended the wait, not the timer.
    double listed = 0;
    ASSERT_TRUE(room.StepUntil([&] {
        listed += 1.0 / 60;
        return second.Ours() != nullptr;
    }, 120));
    EXPECT_LT(listed, panel->listsShownFor);
    room.StepFor(0.2);
    // The first player is alone on a side, so the other one, with nobody on it, is the smaller.
    EXPECT_EQ(second.Ours()->myTeam, game::TeamID::TeamB);
}

TEST(AutopilotPanels, ContinuesAfterTheCountdownAndPlaysOnAfterTheTable) {
    ResultsWorlds room(game::GameMode::PvP);
    // Set before anyone enters. The short period ends well within the 25 seconds allowed for the
    // table below.
    room.levelDuration = 20;
    ResultsClient& shooter = room.Add("Shooter");
    ResultsClient& pilot = room.Add("Pilot");
    ASSERT_TRUE(room.Enter(shooter));
    ASSERT_TRUE(room.Enter(pilot));
    AddAutopilot(room, pilot, 5);
    ASSERT_TRUE(room.StepUntil([&] { return shooter.CopyOf(pilot) && pilot.CopyOf(shooter); }));
    room.StepFor(0.5);
    ASSERT_TRUE(room.Kill(shooter, pilot));
    auto* window = pilot.Find<game::MyKillerWindow>();
    EXPECT_TRUE(window->IsShown());
    // Counts the time the window stays open, frame by frame. The limit of 60 * 8 checks is eight
    // seconds.
    double dead = 0;
    ASSERT_TRUE(room.StepUntil([&] {
        dead += 1.0 / 60;
        return !window->IsShown();
    }, 60 * 8));
    // Not before the button wakes, and not long after.
    EXPECT_GE(dead, game::MyKillerWindow::kCountdownSeconds);
    EXPECT_LT(dead, game::Autopilot::kContinueAfter + 2);
    ASSERT_TRUE(room.StepUntil([&] { return pilot.Ours()->HP() > 0; }, 120));

    // The period ends: the table comes up, the autopilot reads it and plays on.
    ASSERT_TRUE(room.StepUntil([&] { return pilot.Shown("FinalTable"); }, 60 * 25));
    EXPECT_TRUE(pilot.Ours()->isInPauseMode);
    double reading = 0;
    ASSERT_TRUE(room.StepUntil([&] {
        reading += 1.0 / 60;
        return !pilot.Shown("FinalTable");
    }, 60 * 8));
    // The table must stay up for at least two seconds, so closing it at once would fail.
    EXPECT_GE(reading, 2.0);
    room.StepFor(0.3);
    EXPECT_FALSE(pilot.Ours()->isInPauseMode);
    EXPECT_TRUE(pilot.Shown("MainUI"));
    // Exactly one table was logged, so playing on did not bring up a second.
    EXPECT_EQ(room.In(pilot, [] { return game::ShownTables::log->size(); }), 1u);
}

}  // namespace
}  // namespace results_test
