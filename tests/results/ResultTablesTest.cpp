// The end tables: who comes first, what everyone earns, the draw, the win count, and play going
// on period after period.
#include <gtest/gtest.h>

#include "ResultsWorlds.h"
#include "core/DataModel.h"
#include "core/LocalizatioManager.h"
#include "core/MatchReward.h"
#include "core/StorageController.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "network/FinalTableRow.h"
#include "network/FinalTable.h"
#include "network/ShownTables.h"
#include "network/TeamFightFinalTable.h"

namespace results_test {
namespace {

using game::GameMode;
using game::TeamFightFinalTable;
using game::TeamID;

// `a` and `b` are the scores of team A and team B, in the order Winner takes them. `name` becomes
// the suffix of the generated test's name, so it must be unique in the suite and hold only
// letters, digits and underscores.
struct WinnerCase {
    const char* name;
    int a, b;
    TeamID winner;
};

class TeamFightResult : public ::testing::TestWithParam<WinnerCase> {};

TEST_P(TeamFightResult, ThePeriodsWinner) {
    const WinnerCase& c = GetParam();
    EXPECT_EQ(TeamFightFinalTable::Winner(c.a, c.b), c.winner);
}

INSTANTIATE_TEST_SUITE_P(
    Scores, TeamFightResult,
    ::testing::Values(WinnerCase{"EqualNonZeroIsADraw", 3, 3, TeamID::None},
                      WinnerCase{"NothingIsADraw", 0, 0, TeamID::None},
                      WinnerCase{"OneForB", 0, 1, TeamID::TeamB},
                      WinnerCase{"TwoToOneForA", 2, 1, TeamID::TeamA}),
    [](const auto& info) { return std::string(info.param.name); });

// `winner` is the side that took the period, or None for a draw. It is compared with the player's
// own `team`, so a draw brings nobody the bonus.
struct RewardCase {
    const char* name;
    int frags;
    TeamID team, winner;
    int reward;
};

class TeamFightReward : public ::testing::TestWithParam<RewardCase> {};

TEST_P(TeamFightReward, FragsPlusOneAtLeastTwoAndTheWinnersBonus) {
    const RewardCase& c = GetParam();
    EXPECT_EQ(TeamFightFinalTable::RewardOf(c.frags, c.team, c.winner), c.reward);
}

// The rows fix the sum max(2, frags + 1), plus 3 for the winning side. A winner without frags gets
// 2 + 3 = 5 and one with four gets 5 + 3 = 8. A loser with one frag gets 2, and in a draw 0 and 3
// frags give 2 and 4.
INSTANTIATE_TEST_SUITE_P(
    Rewards, TeamFightReward,
    ::testing::Values(RewardCase{"WinnerWithoutFrags", 0, TeamID::TeamA, TeamID::TeamA, 5},
                      RewardCase{"WinnerWithFour", 4, TeamID::TeamB, TeamID::TeamB, 8},
                      RewardCase{"LoserWithOne", 1, TeamID::TeamA, TeamID::TeamB, 2},
                      RewardCase{"DrawWithoutFrags", 0, TeamID::TeamA, TeamID::None, 2},
                      RewardCase{"DrawWithThree", 3, TeamID::TeamB, TeamID::None, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// The floor matters only at zero: 0 and 1 frag both pay 1, and from there the reward equals the
// count.
TEST(PvPReward, FragsOrAtLeastOne) {
    EXPECT_EQ(game::FinalTable::GetRewardByFrag(0), 1);
    EXPECT_EQ(game::FinalTable::GetRewardByFrag(1), 1);
    EXPECT_EQ(game::FinalTable::GetRewardByFrag(7), 7);
}

// The balance is kept per world, so it must be read in this client's scope. Without it the call
// would not be tied to this client. The two readers below follow the same rule.
int Coins(ResultsWorlds& room, ResultsClient& c) {
    return room.In(c, [] { return game::StoredCoinBalance(); });
}
int Experience(ResultsWorlds& room, ResultsClient& c) {
    return room.In(c, [] { return game::DataModel::PlayerExp(); });
}
int Wins(ResultsWorlds& room, ResultsClient& c) {
    return room.In(c, [] { return game::StorageController::instance->multiplayerScore(); });
}
// Returns a copy of the log, so the caller can keep it after the scope has closed and while later
// periods add tables.
std::vector<game::ShownTable> Tables(ResultsWorlds& room, ResultsClient& c) {
    return room.In(c, [&] { return *game::ShownTables::log; });
}

// Each client's own count of frags as every client sees it.
void SetFrags(ResultsWorlds& room, ResultsClient& c, int frags) {
    // The call over the network goes to the others only, so the sender updates itself directly.
    // The count travels as one byte, so `frags` must stay within 0 to 255; 256 would arrive as 0
    // while the field kept 256.
    room.In(c, [&] {
        c.Ours()->FragsCount = frags;
        c.Ours()->UpdateFragsCountRPC(static_cast<std::uint8_t>(frags));
        c.Ours()->View()->Call("UpdateFragsCountRPC", netservice::CallTarget::Others(),
                               {static_cast<std::uint8_t>(frags)});
        return 0;
    });
}

// Each test calls Enter first, because the room does not exist until mode, head count and period
// length are known.
class PeriodEnds : public ::testing::Test {
protected:
    void Enter(GameMode mode, int players, double period) {
        room = std::make_unique<ResultsWorlds>(mode);
        // Must come before the first Add, which copies the value into the new world's game
        // configuration. A later change would not reach worlds already added.
        room->levelDuration = period;
        for (int i = 0; i < players; ++i) {
            // Names count from one and indexes from zero, so Client(1) is the player "P2" in the
            // tables.
            ResultsClient& c = room->Add("P" + std::to_string(i + 1));
            ASSERT_TRUE(room->Enter(c));
        }
        // Every client has the others' characters and knows the clock.
        ASSERT_TRUE(room->StepUntil([&] {
            for (auto& c : room->clients)
                if (c->Match()->OtherPlayers.size() != static_cast<size_t>(players - 1) ||
                    !c->Match()->isJoinedRoom)
                    return false;
            return true;
        }));
    }
    // `count` is the total number of tables logged since the client started, not the number of new
    // ones. The limit is 14400 frames, 4 minutes of game time, since the default 2400 frames are
    // only 40 seconds and must not run out before a period does.
    bool UntilTables(size_t count) {
        return room->StepUntil([&] {
            for (auto& c : room->clients)
                if (Tables(*room, *c).size() < count) return false;
            return true;
        }, 60 * 60 * 4);
    }
    ResultsClient& Client(int i) { return *room->clients[i]; }
    std::unique_ptr<ResultsWorlds> room;
};

TEST_F(PeriodEnds, PvPTableOrdersByFragsPaysEachPlayerAndCountsTheFirstPlace) {
    Enter(GameMode::PvP, 3, 30);
    SetFrags(*room, Client(0), 2);
    SetFrags(*room, Client(1), 7);
    SetFrags(*room, Client(2), 0);
    // Twelve frames for the counts to reach the other clients, well before the 30-second period
    // ends and the tables are built.
    room->StepFor(0.2);
    ASSERT_TRUE(UntilTables(1));
    for (auto& c : room->clients) {
        const game::ShownTable table = Tables(*room, *c).back();
        ASSERT_EQ(table.rows.size(), 3u);
        // The players joined as P1, P2, P3 with 2, 7 and 0 frags, so this order can come only from
        // sorting by frags, highest first.
        EXPECT_EQ(table.rows[0].name, "P2");
        EXPECT_EQ(table.rows[1].name, "P1");
        EXPECT_EQ(table.rows[2].name, "P3");
        EXPECT_EQ(table.rows[0].reward, 7);
        EXPECT_EQ(table.rows[2].reward, 1);
        EXPECT_TRUE(c->Shown("FinalTable"));
        EXPECT_FALSE(c->Shown("MainUI"));
    }
    // The stored balances must match the rewards in the rows: 2, 7, and 1 for the player without
    // frags. Each client pays only its own player.
    EXPECT_EQ(Coins(*room, Client(0)), 2);
    EXPECT_EQ(Coins(*room, Client(1)), 7);
    EXPECT_EQ(Coins(*room, Client(2)), 1);
    EXPECT_EQ(Experience(*room, Client(1)), 7);
    EXPECT_EQ(Wins(*room, Client(1)), 1);
    EXPECT_EQ(Wins(*room, Client(0)), 0);
    EXPECT_EQ(Wins(*room, Client(2)), 0);
    // The local player's line stands out, and the totals read what was paid.
    auto* table = Client(1).Find<game::FinalTable>();
    EXPECT_EQ(table->totalCoinsLabel->GetText(), "7");
    int highlighted = 0;
    // Children without an image or a row script are skipped. A row counts as highlighted when its
    // image has the script's own highlight colour, and only one of the three may.
    for (engine::Transform* row : table->scrollContent->Children()) {
        auto* image = row->GetEntity().GetComponent<engine::Image>();
        auto* script = row->GetEntity().GetComponent<game::FinalTableRow>();
        if (image && script && image->color == script->highlightColor) ++highlighted;
    }
    EXPECT_EQ(highlighted, 1);
}

TEST_F(PeriodEnds, PlayGoesOnPeriodAfterPeriodAndEachTablePaysOnce) {
    Enter(GameMode::TeamFight, 2, 20);
    ASSERT_TRUE(UntilTables(1));
    // Both passes start with a table on screen. The first closes it and waits for the second; the
    // last closes the second and waits for no more, so each log holds exactly two tables
    // afterwards.
    for (int period = 1; period <= 2; ++period) {
        for (auto& c : room->clients) {
            EXPECT_TRUE(c->Shown("TeamFightFinalTable"));
            EXPECT_TRUE(c->Ours()->isInPauseMode);
            // The player presses play on.
            room->In(*c, [&] {
                c->Find<TeamFightFinalTable>()->OnPlayAgain();
                return 0;
            });
        }
        room->StepFor(0.5);
        for (auto& c : room->clients) {
            EXPECT_FALSE(c->Shown("TeamFightFinalTable"));
            EXPECT_TRUE(c->Shown("MainUI"));
            EXPECT_FALSE(c->Ours()->isInPauseMode);
        }
        if (period == 1) {
            ASSERT_TRUE(UntilTables(2));
        }
    }
    for (auto& c : room->clients) {
        const auto tables = Tables(*room, *c);
        ASSERT_EQ(tables.size(), 2u);
        // Two draws at 2 coins each make 4. The balance and the experience are compared with the
        // same 4, so a table that paid twice would push them above what the log records.
        int paid = 0;
        for (const auto& table : tables) {
            // Nobody scored: two draws, and everyone gets the two of a player without frags.
            EXPECT_EQ(table.winner, TeamID::None);
            paid += table.coins;
        }
        EXPECT_EQ(paid, 4);
        EXPECT_EQ(Coins(*room, *c), 4);
        EXPECT_EQ(Experience(*room, *c), 4);
    }
}

TEST_F(PeriodEnds, ATeamFightWinnerTakesTheBonusAndTheDrawPanelStaysHidden) {
    Enter(GameMode::TeamFight, 3, 30);
    // One side scores: the clients agree on the scores through the team-score calls.
    ASSERT_TRUE(room->Kill(Client(0), Client(1)) || room->Kill(Client(1), Client(0)));
    ASSERT_TRUE(UntilTables(1));
    // The first client's table is the reference. The others must show the same winner and the same
    // rows in the same order, so the row counts are asserted before the rows are indexed together.
    const auto first = Tables(*room, Client(0)).back();
    ASSERT_NE(first.winner, TeamID::None);
    for (auto& c : room->clients) {
        const auto table = Tables(*room, *c).back();
        EXPECT_EQ(table.winner, first.winner);
        ASSERT_EQ(table.rows.size(), first.rows.size());
        for (size_t i = 0; i < table.rows.size(); ++i) {
            EXPECT_EQ(table.rows[i].name, first.rows[i].name);
            EXPECT_EQ(table.rows[i].reward, first.rows[i].reward);
            // Recomputed from the row's own frags and team: a winning-side row with 1 frag must
            // show 2 + 3 = 5, a losing one with 1 frag 2.
            int expected = TeamFightFinalTable::RewardOf(table.rows[i].frags, table.rows[i].team,
                                                         first.winner);
            EXPECT_EQ(table.rows[i].reward, expected);
        }
        EXPECT_TRUE(c->Shown("TeamFightFinalTable/Box/WinnerPanel"));
        EXPECT_FALSE(c->Shown("TeamFightFinalTable/Box/DrawPanel"));
        auto* script = c->Find<TeamFightFinalTable>();
        EXPECT_EQ(script->WinnerTeamName->GetText(),
                  first.winner == TeamID::TeamA ? "TEAM A" : "TEAM B");
    }
}

// The language is set outside any world's scope and outlives the room, so the results are only
// gathered while it is Russian and checked after it is back to English. An assertion that failed
// earlier would return at once and leave Russian on for later tests.
TEST_F(PeriodEnds, TheWinningSideIsNamedInThePlayersLanguage) {
    game::LocalizatioManager::SetLanguageKey(game::LanguageKey::Russian);
    Enter(GameMode::TeamFight, 2, 30);
    bool killed = room->Kill(Client(0), Client(1)) || room->Kill(Client(1), Client(0));
    bool ended = killed && UntilTables(1);
    std::string shown, expected;
    // Without a finished period the log may be empty, and back() on an empty vector is undefined.
    if (ended) {
        TeamID winner = Tables(*room, Client(0)).back().winner;
        shown = Client(0).Find<TeamFightFinalTable>()->WinnerTeamName->GetText();
        expected = winner == TeamID::TeamA ? "КОМАНДА A" : "КОМАНДА B";
    }
    game::LocalizatioManager::SetLanguageKey(game::LanguageKey::English);
    ASSERT_TRUE(ended);
    EXPECT_EQ(shown, expected);
}

}  // namespace
}  // namespace results_test
