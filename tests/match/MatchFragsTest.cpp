// Frags and team scores: a kill is counted once, on the killer's own client, whatever number of
// clients see the death; team scores follow in TeamFight and reach players who join later.
#include <gtest/gtest.h>

#include "MatchWorlds.h"
#include "engine/net/NetworkView.h"

namespace {

using game::GameMode;
using game::TeamID;
using match_test::MatchClient;
using match_test::MatchWorlds;

// Damage names its attacker by this id, and the killer is later looked up by it.
int ViewIdOf(game::CharacterMotor* c) {
    return c->View()->ViewId();
}

// `killer` shoots `victim` dead; the hit is detected on the killer's client.
void Kill(MatchWorlds& m, MatchClient& killer, MatchClient& victim) {
    // A character has 70 health, so two hits of 40 are needed: the first leaves 30 and the second
    // brings it to 0, not below.
    m.In(killer, [&] {
        killer.CopyOf(victim)->ApplyDamage(40, ViewIdOf(killer.Ours()));
        return 0;
    });
    // Gives the first hit time to reach the victim's owner and the other clients before the second
    // is dealt.
    m.StepFor(0.2);
    m.In(killer, [&] {
        killer.CopyOf(victim)->ApplyDamage(40, ViewIdOf(killer.Ours()));
        return 0;
    });
    m.StepFor(0.3);
}

class TeamFightMatch : public testing::Test {
protected:
    TeamFightMatch() : m(GameMode::TeamFight, 3) {}
    // Brings a client in and returns once its character exists and the others have had half a
    // second to hear of it. It uses EXPECT because the ASSERT macros need a function that returns
    // void.
    MatchClient& Join(TeamID team) {
        MatchClient& c = m.Add();
        EXPECT_TRUE(m.Enter(c));
        m.JoinTeam(c, team);
        EXPECT_TRUE(m.StepUntil([&] { return c.Ours() != nullptr; }));
        m.StepFor(0.5);
        return c;
    }
    MatchWorlds m;
};

TEST(PvPFrags, AKillCountsOnceForTheKillerOnly) {
    MatchWorlds m(GameMode::PvP, 3);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(m.Enter(m.Add()));
    m.StepFor(0.5);
    MatchClient &a = *m.clients[0], &b = *m.clients[1], &c = *m.clients[2];
    Kill(m, a, b);
    EXPECT_EQ(b.Ours()->HP(), 0);
    EXPECT_EQ(c.CopyOf(b)->HP(), 0);
    EXPECT_EQ(b.Ours()->lastKillerId, ViewIdOf(a.Ours()));
    // All three clients see the death, so counting on each of them would give 3. The one frag is
    // then read on the killer's character and on both copies of it.
    EXPECT_EQ(a.Ours()->FragsCount, 1);
    EXPECT_EQ(b.CopyOf(a)->FragsCount, 1);
    EXPECT_EQ(c.CopyOf(a)->FragsCount, 1);
    EXPECT_EQ(b.Ours()->FragsCount, 0);
    for (auto& client : m.clients) {
        EXPECT_EQ(client->Match()->teamScores.TeamAScore, 0);
        EXPECT_EQ(client->Match()->teamScores.TeamBScore, 0);
    }
    EXPECT_EQ(a.Seams()->Count("UpdateFragsCount"), 1);
}

TEST(PvPFrags, AnIdentifierThatNamesNothingCreditsNobody) {
    MatchWorlds m(GameMode::PvP, 3);
    MatchClient& a = m.Add();
    ASSERT_TRUE(m.Enter(a));
    m.In(a, [&] {
        // Neither an unknown id nor 0 may credit anyone, not even the only player in the room.
        a.Match()->IncreaseThisGuyFragsCount(987654);
        a.Match()->IncreaseThisGuyFragsCount(0);
        return 0;
    });
    EXPECT_EQ(a.Ours()->FragsCount, 0);
}

TEST_F(TeamFightMatch, KillingAnEnemyScoresForTheTeamOnEveryClient) {
    MatchClient& a = Join(TeamID::TeamA);
    MatchClient& b = Join(TeamID::TeamB);
    EXPECT_EQ(a.Ours()->myTeam, TeamID::TeamA);
    EXPECT_EQ(a.CopyOf(b)->myTeam, TeamID::TeamB);
    // The killer is the second client to join, so its score also has to reach the first one.
    Kill(m, b, a);
    EXPECT_EQ(b.Ours()->FragsCount, 1);
    for (auto* c : {&a, &b}) {
        EXPECT_EQ(c->Match()->teamScores.TeamBScore, 1);
        EXPECT_EQ(c->Match()->teamScores.TeamAScore, 0);
    }
}

TEST_F(TeamFightMatch, KillingATeamMateGivesNoFragAndNoScore) {
    MatchClient& a = Join(TeamID::TeamA);
    MatchClient& b = Join(TeamID::TeamA);
    Kill(m, b, a);
    EXPECT_EQ(a.Ours()->HP(), 0);
    EXPECT_EQ(b.Ours()->FragsCount, 0);
    EXPECT_EQ(a.Match()->teamScores.TeamAScore, 0);
    EXPECT_EQ(b.Match()->teamScores.TeamAScore, 0);
}

TEST_F(TeamFightMatch, ALateJoinerReceivesTheTeamScoresAndTheFragsBeforeTheNextFrag) {
    MatchClient& a = Join(TeamID::TeamA);
    MatchClient& b = Join(TeamID::TeamB);
    Kill(m, a, b);
    // The victim must be alive again to be killed a second time, and its owner is the one who
    // respawns it.
    m.In(b, [&] {
        b.Ours()->Respawn();
        return 0;
    });
    m.StepFor(1);
    Kill(m, a, b);
    ASSERT_EQ(a.Match()->teamScores.TeamAScore, 2);
    // Nobody is killed after this point, so the newcomer can have the scores, the frags and the
    // victim's zero health only from what is sent to it on joining.
    MatchClient& late = Join(TeamID::TeamB);
    EXPECT_EQ(late.Match()->teamScores.TeamAScore, 2);
    EXPECT_EQ(late.Match()->teamScores.TeamBScore, 0);
    EXPECT_EQ(late.CopyOf(a)->FragsCount, 2);
    EXPECT_EQ(late.CopyOf(b)->HP(), 0);
    EXPECT_EQ(late.Match()->OtherPlayers.size(), 2u);
}

TEST_F(TeamFightMatch, TheMasterClearsTheScoresShortlyAfterAPeriodEnds) {
    MatchClient& a = Join(TeamID::TeamA);
    MatchClient& b = Join(TeamID::TeamB);
    Kill(m, a, b);
    ASSERT_EQ(b.Match()->teamScores.TeamAScore, 1);
    ASSERT_TRUE(m.StepUntil([&] { return b.Match()->periodsEnded == 1; }, 5000, 0.05));
    // The result tables read the scores first.
    EXPECT_EQ(b.Match()->teamScores.TeamAScore, 1);
    // Longer than the 0.82-second delay after which the master clears the scores, with time left
    // for the change to reach the other client.
    m.StepFor(0.9);
    EXPECT_EQ(a.Match()->teamScores.TeamAScore, 0);
    EXPECT_EQ(b.Match()->teamScores.TeamAScore, 0);
}

TEST_F(TeamFightMatch, TheScoresStayForTheResultTablesForJustOverFourFifthsOfASecond) {
    MatchClient& a = Join(TeamID::TeamA);
    MatchClient& b = Join(TeamID::TeamB);
    Kill(m, a, b);
    // Waits on the first client, the master, because the delay is counted from its own period end.
    ASSERT_TRUE(m.StepUntil([&] { return a.Match()->periodsEnded == 1; }, 5000, 0.05));
    // 0.82 s after the period's end on the master: still there at 0.78, gone by 0.86.
    m.StepFor(0.78);
    EXPECT_EQ(a.Match()->teamScores.TeamAScore, 1);
    EXPECT_EQ(b.Match()->teamScores.TeamAScore, 1);
    m.StepFor(0.08);
    // 0.78 + 0.08 = 0.86 seconds, just past the delay. Only the master is checked, since the other
    // client hears of it a little later.
    EXPECT_EQ(a.Match()->teamScores.TeamAScore, 0) << "the master clears its own at once";
}

TEST_F(TeamFightMatch, PlayingAgainBringsTheCharacterBackWithNoFrags) {
    MatchClient& a = Join(TeamID::TeamA);
    MatchClient& b = Join(TeamID::TeamB);
    Kill(m, a, b);
    ASSERT_TRUE(m.StepUntil([&] { return a.Match()->periodsEnded == 1; }, 5000, 0.05));
    m.StepFor(1);
    for (auto* c : {&a, &b}) {
        // Each player has to ask for himself; the click acts in the context of the client that
        // made it.
        m.In(*c, [&] {
            c->Match()->OnClickPlayAgain();
            return 0;
        });
    }
    m.StepFor(1.5);
    EXPECT_FALSE(a.Ours()->isInPauseMode);
    EXPECT_FALSE(b.CopyOf(a)->isInPauseMode);
    // Read on the other client's copy, so the reset must have travelled and not just changed the
    // owner's own count.
    EXPECT_EQ(b.CopyOf(a)->FragsCount, 0);
    EXPECT_EQ(a.Ours()->HP(), 70);
    // The character who died during the match comes back alive, in play.
    EXPECT_EQ(b.Ours()->HP(), 70);
    // A paused character waits below -30, so a height above -1 shows that it has been brought back
    // to the arena.
    EXPECT_GT(b.Ours()->GetTransform().Position().y, -1);
    EXPECT_EQ(a.Seams()->Count("OnContinurGame"), 1);
}

}  // namespace
