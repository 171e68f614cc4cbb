// The team panel puts each arriving player on the side with fewer players.
#include <gtest/gtest.h>

#include "ResultsWorlds.h"
#include "network/TeamSelectionPanel.h"

namespace results_test {
namespace {

using game::TeamID;
using game::TeamSelectionPanel;

struct BalanceCase {
    const char* name;
    int a, b;
    float coin;
    TeamID joins;
};

class Balancing : public ::testing::TestWithParam<BalanceCase> {};

TEST_P(Balancing, JoinsTheSmallerSide) {
    const BalanceCase& c = GetParam();
    EXPECT_EQ(TeamSelectionPanel::Balance(c.a, c.b, c.coin), c.joins);
}

// The first two rows carry a coin that would pick the other side on even counts, which shows that
// the head count decides first. The last two fix the edge: above 0.5 goes to A, exactly 0.5 to B.
INSTANTIATE_TEST_SUITE_P(
    HeadCounts, Balancing,
    ::testing::Values(BalanceCase{"TwoAgainstOne", 2, 1, 0.9f, TeamID::TeamB},
                      BalanceCase{"NoneAgainstThree", 0, 3, 0.1f, TeamID::TeamA},
                      BalanceCase{"EvenHighCoin", 1, 1, 0.51f, TeamID::TeamA},
                      BalanceCase{"EvenLowCoin", 1, 1, 0.5f, TeamID::TeamB}),
    [](const auto& info) { return std::string(info.param.name); });

// Once the character has read its side from its instantiation data.
TeamID TeamOf(ResultsWorlds& room, ResultsClient& c) {
    // Waits at most half a second. The result is not checked: on a timeout the side is read as it
    // stands, None if there is still no character.
    room.StepUntil([&] { return c.Ours() && c.Ours()->myTeam != TeamID::None; }, 30);
    game::CharacterMotor* ours = c.Ours();
    return ours ? ours->myTeam : TeamID::None;
}

TEST(TeamChoice, EachArrivalTakesTheSmallerSideAndListsTheOthers) {
    ResultsWorlds room(game::GameMode::TeamFight);
    ResultsClient& first = room.Add();
    ASSERT_TRUE(room.Enter(first));
    // Alone in the room: team A, with nobody listed.
    auto* firstPanel = first.Find<TeamSelectionPanel>();
    EXPECT_EQ(TeamOf(room, first), TeamID::TeamA);
    EXPECT_EQ(firstPanel->TeamAPlayersScrollContent->Children().size(), 0u);
    EXPECT_FALSE(first.Shown("TeamSelectionPanel"));
    EXPECT_TRUE(first.Shown("MainUI"));

    ResultsClient& second = room.Add();
    ASSERT_TRUE(room.Enter(second));
    EXPECT_EQ(TeamOf(room, second), TeamID::TeamB);
    auto* panel = second.Find<TeamSelectionPanel>();
    // The counts cover the players already there, not the one arriving: the second player sees 1
    // and 0 and so goes to B.
    EXPECT_EQ(panel->CountA(), 1);
    EXPECT_EQ(panel->CountB(), 0);
    EXPECT_TRUE(second.Logged("TEAM_A = 1  TeamB = 0"));
    // The row shows the player already there.
    ASSERT_EQ(panel->TeamAPlayersScrollContent->Children().size(), 1u);

    // The third player meets one against one, so the coin decides. The fourth then fills the
    // smaller side, and the total is two against two either way.
    ResultsClient& third = room.Add();
    ASSERT_TRUE(room.Enter(third));
    ResultsClient& fourth = room.Add();
    ASSERT_TRUE(room.Enter(fourth));
    int onA = 0;
    for (auto& c : room.clients) onA += TeamOf(room, *c) == TeamID::TeamA;
    EXPECT_EQ(onA, 2) << "four players arriving one by one end two against two";
    auto* fourthPanel = fourth.Find<TeamSelectionPanel>();
    EXPECT_EQ(fourthPanel->CountA() + fourthPanel->CountB(), 3);
}

TEST(TeamChoice, ASidePickedBeforeTheMapIsJoinedWhateverTheCounts) {
    ResultsWorlds room(game::GameMode::TeamFight);
    ResultsClient& first = room.Add();
    // Returns before the character is awaited, which leaves room to set the choice first. A lone
    // player without a choice ends on A in the test above, so B can come only from the pick.
    ASSERT_TRUE(room.Enter(first, false));
    room.In(first, [&] {
        first.Session()->playerSelectedTeamID = TeamID::TeamB;
        return 0;
    });
    ASSERT_TRUE(room.StepUntil([&] { return first.Ours() != nullptr; }));
    EXPECT_EQ(TeamOf(room, first), TeamID::TeamB);
}

TEST(TeamChoice, EvenSidesAreACoinToss) {
    int onA = 0;
    const int kDraws = 400;
    engine::World world;
    engine::World::Scope scope(world);
    for (int i = 0; i < kDraws; ++i)
        onA += TeamSelectionPanel::Balance(2, 2, world.Random().Value()) == TeamID::TeamA;
    // About 200 of the 400 draws should give A. The bounds of 160 and 240 lie four standard
    // deviations of 10 away, so chance alone hardly reaches them.
    EXPECT_GT(onA, kDraws * 2 / 5);
    EXPECT_LT(onA, kDraws * 3 / 5);
}

}  // namespace
}  // namespace results_test
