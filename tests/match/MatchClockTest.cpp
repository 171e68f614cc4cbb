// The match clock: every client of a room reads the start time the master client published and
// ends each 200-second period at the same moment of shared network time, whenever it arrived.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "MatchWorlds.h"
#include "engine/core/Transform.h"
#include "match/RoomProperties.h"

namespace {

using game::GameController;
using game::GameMode;
using match_test::MatchClient;
using match_test::MatchWorlds;

// Seconds in one period. At the step below, a period takes 200 / 0.05 = 4000 steps.
constexpr double kPeriod = 200;
// The tolerances in these tests are multiples of this step, so a coarser step also loosens what
// they accept.
constexpr double kDt = 0.05;

// Steps until every client has ended `periods` periods; returns the clock time at which each
// client ended its last one.
std::vector<double> RunUntilPeriods(MatchWorlds& m, int periods, double limitSeconds) {
    // -1 stays for a client that never reaches the count, and also for one that had already
    // reached it before the call, since only a change is recorded.
    std::vector<double> endedAt(m.clients.size(), -1);
    int frames = static_cast<int>(limitSeconds / kDt);
    for (int f = 0; f < frames; ++f) {
        // The counts are taken before the step, so a change can be pinned to this very frame. The
        // time noted is then the first clock reading after the end was seen.
        std::vector<int> before;
        for (auto& c : m.clients) before.push_back(c->Match()->periodsEnded);
        m.Step(kDt);
        bool all = true;
        for (size_t i = 0; i < m.clients.size(); ++i) {
            int now = m.clients[i]->Match()->periodsEnded;
            // Only the change that lands on the wanted count is timed. Reaching 1 is ignored when
            // waiting for 2, and a later change to 3 cannot overwrite the time.
            if (now != before[i] && now == periods) endedAt[i] = m.clock.Now();
            all = all && now >= periods;
        }
        if (all) break;
    }
    return endedAt;
}

// Subscribes within the client's own context, so each client feeds its own counter: three clients
// ending one period give 1, 1, 1 and not 3 each. The handler keeps the raw pointer, so the counter
// must outlive any firing of the event. The returned 0 carries no meaning.
int CountMatchFinished(MatchWorlds& m, MatchClient& c, int* counter) {
    return m.In(c, [&] {
        GameController::MatchFinidhed->Add([counter] { ++*counter; });
        return 0;
    });
}

TEST(MatchClock, EveryClientReadsTheMastersStartTime) {
    MatchWorlds m(GameMode::PvP, 3);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(m.Enter(m.Add()));
    // Entering is not enough: isJoinedRoom turns true only once the start time is known, so
    // gameStartTime is not compared before every client has it.
    ASSERT_TRUE(m.StepUntil([&] {
        for (auto& c : m.clients)
            if (!c->Match()->isJoinedRoom) return false;
        return true;
    }));
    double start = m.clients[0]->Match()->gameStartTime;
    EXPECT_GE(start, 1.0);  // written once the master had a valid network time
    for (auto& c : m.clients) EXPECT_DOUBLE_EQ(c->Match()->gameStartTime, start);
    // Read back from the room exactly as written.
    auto stored = game::RoomProperties::StartTime(m.clients[2]->net->RoomProperties());
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ(*stored, start);
}

// Runs three clients through two period ends on one continuous clock. The second round goes on
// from the state the first one left, so the expected end moves from start + 200 to start + 400.
TEST(MatchClock, AllClientsEndEachPeriodTogether) {
    MatchWorlds m(GameMode::PvP, 3);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(m.Enter(m.Add()));
    int finished[3] = {};
    for (int i = 0; i < 3; ++i) CountMatchFinished(m, *m.clients[i], &finished[i]);
    ASSERT_TRUE(m.StepUntil([&] { return m.clients[2]->Match()->isJoinedRoom; }));
    double start = m.clients[0]->Match()->gameStartTime;

    for (int period = 1; period <= 2; ++period) {
        // 210 seconds leave ten to spare over a whole period, so a missing end shows as -1 instead
        // of an endless run.
        std::vector<double> endedAt = RunUntilPeriods(m, period, kPeriod + 10);
        for (size_t i = 0; i < endedAt.size(); ++i) {
            ASSERT_GT(endedAt[i], 0) << "client " << i << " never ended period " << period;
            // At the period's end on the shared clock, within the frame that crossed it.
            EXPECT_NEAR(endedAt[i], start + period * kPeriod, 2 * kDt) << "client " << i;
            // Tighter than the check above: each client may be two steps off the computed end, but
            // only one step off the first client.
            EXPECT_NEAR(endedAt[i], endedAt[0], kDt) << "client " << i;
            // The event must fire once per period, so the tally equals the period number: 1 after
            // the first end, 2 after the second.
            EXPECT_EQ(finished[i], period);
        }
        if (period == 1) {
            m.StepFor(0.2);  // the word of the others' pauses on its way
            // The period's end pauses every character, on every client.
            for (auto& c : m.clients) {
                EXPECT_TRUE(c->Ours()->isInPauseMode);
                for (auto& other : m.clients) {
                    // CopyOf is asked only for other clients' characters; the client's own was
                    // checked through Ours().
                    if (other == c) continue;
                    EXPECT_TRUE(c->CopyOf(*other)->isInPauseMode);
                }
                auto* seams = c->Seams();
                EXPECT_EQ(seams->Count("OnMatchFinished"), 1);
                EXPECT_EQ(seams->Count("StopAll"), 1);
                EXPECT_EQ(seams->Count("Ads 1"), 1);
            }
            // The owner waits at the arena's hidden point.
            EXPECT_LT(m.clients[0]->Ours()->GetTransform().Position().y, -30);
        }
    }
}

// The newcomer must take its place in the running period without replaying the two that ended
// before it came.
TEST(MatchClock, AClientArrivingInPeriodThreeEndsItWithTheOthers) {
    MatchWorlds m(GameMode::PvP, 3);
    MatchClient& first = m.Add();
    ASSERT_TRUE(m.Enter(first));
    ASSERT_TRUE(m.StepUntil([&] { return first.Match()->isJoinedRoom; }));
    double start = first.Match()->gameStartTime;
    // Into the third period: 400 to 600 seconds after the start.
    m.StepFor(start + 450 - m.clock.Now(), 0.1);
    MatchClient& late = m.Add();
    ASSERT_TRUE(m.Enter(late));
    ASSERT_TRUE(m.StepUntil([&] { return late.Match()->isJoinedRoom; }));
    m.Step(kDt);
    EXPECT_DOUBLE_EQ(late.Match()->gameStartTime, start);
    // 450 / 200 = 2.25, and periods are numbered from 0, so the third one has index 2. Starting
    // from that index is what keeps periodsEnded at 0 here.
    EXPECT_EQ(late.Match()->prevMatchIndex, 2);
    EXPECT_EQ(late.Match()->periodsEnded, 0);
    // It sees only the rest of the period.
    EXPECT_NEAR(late.Match()->TimeUntilTheEndOfLevel, start + 600 - m.clock.Now(), 0.5);

    // RunUntilPeriods does not fit, because the same moment is a different count on each client:
    // the first goes from 2 to 3, the late one from 0 to 1.
    std::vector<double> endedAt(2, -1);
    int firstBefore = first.Match()->periodsEnded;
    ASSERT_EQ(firstBefore, 2);
    // About 150 seconds of the period are left, some 3000 steps, so the limit of 4000 is reached
    // only if an end is missed.
    for (int f = 0; f < 200 / kDt && (endedAt[0] < 0 || endedAt[1] < 0); ++f) {
        m.Step(kDt);
        if (endedAt[0] < 0 && first.Match()->periodsEnded == 3) endedAt[0] = m.clock.Now();
        if (endedAt[1] < 0 && late.Match()->periodsEnded == 1) endedAt[1] = m.clock.Now();
    }
    ASSERT_GT(endedAt[0], 0);
    ASSERT_GT(endedAt[1], 0);
    EXPECT_NEAR(endedAt[1], endedAt[0], kDt);
    EXPECT_NEAR(endedAt[1], start + 600, 2 * kDt);
    // Past 600 seconds the index is 600 / 200 = 3, the fourth period, though this client has ended
    // only one.
    EXPECT_EQ(late.Match()->matchIndex, 3);
}

TEST(MatchClock, TimeLeftCountsDownThroughEachPeriod) {
    MatchWorlds m(GameMode::PvP, 3);
    MatchClient& c = m.Add();
    ASSERT_TRUE(m.Enter(c));
    ASSERT_TRUE(m.StepUntil([&] { return c.Match()->isJoinedRoom; }));
    double start = c.Match()->gameStartTime;
    double previous = 1e9;
    // 250 seconds cross the end at 200 but not the one at 400, hence the single ended period
    // expected below.
    for (int f = 0; f < 250 / kDt; ++f) {
        m.Step(kDt);
        double left = c.Match()->TimeUntilTheEndOfLevel;
        // Measured with the client's own network time, the same reading its countdown uses, which
        // is why the tolerance can be as small as 1e-6.
        double elapsed = c.NetTime() - start;
        // For example, 230 seconds after the start the remainder is 30, so 170 seconds are left of
        // the second period.
        EXPECT_NEAR(left, kPeriod - std::fmod(elapsed, kPeriod), 1e-6);
        // The countdown may only fall within a period. At the end it jumps from nearly 0 back to
        // nearly 200, so the comparison stops once the first period is over.
        if (c.Match()->periodsEnded == 0) {
            EXPECT_LE(left, previous);
        }
        previous = left;
    }
    EXPECT_EQ(c.Match()->periodsEnded, 1);
}

// A start in the future makes the elapsed time negative. In the 230-second case it even passes
// -200, a multiple of the period, before the match begins, and that must not count as an end.
TEST(MatchClock, AStartAheadOfThisClientsClockLeavesAWholePeriodAndEndsNothingEarly) {
    struct Case {
        const char* name;
        double ahead;  // seconds the start time lies ahead of this client's clock
    };
    for (Case k : {Case{"a little", 4}, Case{"more than a period", 230}}) {
        MatchWorlds m(GameMode::PvP, 3);
        MatchClient& c = m.Add();
        ASSERT_TRUE(m.Enter(c));
        ASSERT_TRUE(m.StepUntil([&] { return c.Match()->isJoinedRoom; }));
        // As read from a room whose master's clock ran ahead of ours.
        double start = c.NetTime() + k.ahead;
        c.Match()->gameStartTime = start;
        // -1 is the value of a clock that has not begun, so the client forgets the period it had
        // already entered under the real start time.
        c.Match()->prevMatchIndex = -1;
        // Stops one step short of the start, so each frame checked inside still lies before it.
        while (c.NetTime() + kDt < start) {
            m.Step(kDt);
            // The time left must hold at 200. Subtracting a remainder of -4 without a limit would
            // show 204.
            EXPECT_DOUBLE_EQ(c.Match()->TimeUntilTheEndOfLevel, kPeriod) << k.name;
            ASSERT_EQ(c.Match()->periodsEnded, 0) << k.name << ": ended before it began";
        }
        std::vector<double> endedAt = RunUntilPeriods(m, 1, kPeriod + 10);
        EXPECT_NEAR(endedAt[0], start + kPeriod, 2 * kDt) << k.name;
    }
}

TEST(MatchClock, ZombieSurvivalHasNoClock) {
    MatchWorlds m(GameMode::ZombieSurvival, 3);
    MatchClient& c = m.Add();
    ASSERT_TRUE(m.Enter(c));
    int finished = 0;
    CountMatchFinished(m, c, &finished);
    // In a mode with a clock, 450 seconds would bring two period ends, at 200 and 400.
    m.StepFor(450, 0.1);
    EXPECT_TRUE(c.Match()->isJoinedRoom);
    EXPECT_EQ(c.Match()->periodsEnded, 0);
    EXPECT_EQ(c.Match()->prevMatchIndex, -1);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(c.Ours()->isInPauseMode);
    EXPECT_EQ(c.Seams()->Count("OnMatchFinished"), 0);
}

class PeriodsOfMatchModes : public testing::TestWithParam<GameMode> {};

TEST_P(PeriodsOfMatchModes, EndWithResultsAPauseAndAnAdvertisement) {
    MatchWorlds m(GetParam(), 3);
    MatchClient& c = m.Add(game::TeamID::TeamA);
    ASSERT_TRUE(m.Enter(c));
    // In TeamFight no character exists before a team is picked, and the checks below need one.
    if (GetParam() == GameMode::TeamFight) m.JoinTeam(c, game::TeamID::TeamA);
    int finished = 0;
    CountMatchFinished(m, c, &finished);
    ASSERT_TRUE(m.StepUntil([&] { return c.Match()->isJoinedRoom; }));
    m.StepFor(201, 0.1);
    EXPECT_EQ(c.Match()->periodsEnded, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(c.Ours()->isInPauseMode);
    auto* seams = c.Seams();
    EXPECT_EQ(seams->Count("StopAll"), 1);
    EXPECT_EQ(seams->Count("OnMatchFinished"), 1);  // the window picks the table by mode
    // These modes ask for "Ads 1" at the period's end, while Sandbox and FunPhysics ask for "Ads
    // 0".
    EXPECT_EQ(seams->Count("Ads 1"), 1);
    EXPECT_EQ(seams->Count("Ads 0"), 0);
}

// The mode's name becomes the suffix of the test's name, so it must be unique in the suite and
// hold only characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(PvPTeamFightAndBattleRoyale, PeriodsOfMatchModes,
                         testing::Values(GameMode::PvP, GameMode::TeamFight,
                                         GameMode::BattleRoyale),
                         [](const auto& info) { return engine::EnumName(info.param); });

class PeriodsOfPlayModes : public testing::TestWithParam<GameMode> {};

TEST_P(PeriodsOfPlayModes, OnlyAskForAnAdvertisement) {
    MatchWorlds m(GetParam(), 3);
    MatchClient& c = m.Add();
    ASSERT_TRUE(m.Enter(c));
    int finished = 0;
    CountMatchFinished(m, c, &finished);
    ASSERT_TRUE(m.StepUntil([&] { return c.Match()->isJoinedRoom; }));
    m.StepFor(410, 0.1);
    EXPECT_EQ(c.Match()->periodsEnded, 2);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(c.Ours()->isInPauseMode);
    // The whole record is compared, so any extra call fails: the panel is hidden on entry, then
    // one request follows at 200 seconds and one at 400.
    EXPECT_EQ(c.Seams()->calls,
              (std::vector<std::string>{"HideNetworkConnectionPanel", "Ads 0", "Ads 0"}));
}

INSTANTIATE_TEST_SUITE_P(SandboxAndFunPhysics, PeriodsOfPlayModes,
                         testing::Values(GameMode::Sandbox, GameMode::FunPhysics),
                         [](const auto& info) { return engine::EnumName(info.param); });

TEST(MatchClock, InTeamFightAClientThatPicksFirstWaitsForTheMastersStartTime) {
    MatchWorlds m(GameMode::TeamFight, 3);
    MatchClient& master = m.Add();
    MatchClient& other = m.Add();
    ASSERT_TRUE(m.Enter(master));
    ASSERT_TRUE(m.Enter(other));
    EXPECT_EQ(master.Seams()->Count("ShowTeamJoiningPanel"), 1);
    m.JoinTeam(other, game::TeamID::TeamB);
    m.StepFor(5);
    // The character does not wait for the clock: it exists while isJoinedRoom is still false.
    ASSERT_TRUE(other.Ours());
    EXPECT_FALSE(other.Match()->isJoinedRoom);
    EXPECT_EQ(other.Match()->matchIndex, -1);  // no clock before the start time is known
    // The master's own pick is what lets the start time be published, and the waiting client then
    // joins with it.
    m.JoinTeam(master, game::TeamID::TeamA);
    ASSERT_TRUE(m.StepUntil([&] { return other.Match()->isJoinedRoom; }));
    EXPECT_DOUBLE_EQ(other.Match()->gameStartTime, master.Match()->gameStartTime);
}

TEST(MatchClock, ANewMasterStartsTheClockWhenTheOldOneLeftWithoutIt) {
    MatchWorlds m(GameMode::TeamFight, 3);
    MatchClient& master = m.Add();
    MatchClient& other = m.Add();
    ASSERT_TRUE(m.Enter(master));
    ASSERT_TRUE(m.Enter(other));
    m.JoinTeam(other, game::TeamID::TeamB);
    m.StepFor(3);
    // Makes sure that no start time was published before the master leaves; otherwise the new
    // master would have nothing to do.
    ASSERT_FALSE(other.Match()->isJoinedRoom);
    m.In(master, [&] { return master.net->LeaveRoom(); });
    ASSERT_TRUE(m.StepUntil([&] { return other.Match()->isJoinedRoom; }));
    EXPECT_TRUE(other.net->IsMasterClient());
    EXPECT_GT(other.Match()->gameStartTime, 1.0);
}

}  // namespace
