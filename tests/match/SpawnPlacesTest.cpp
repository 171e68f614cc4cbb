// Where players are put into play and where they wait: players that enter together each stand
// on a point of their own and stay there while idle, and at a period end every paused player
// waits in a place of its own in the hidden room, not pushed out of it by the others.
#include <gtest/gtest.h>

#include <vector>

#include "MatchWorlds.h"
#include "engine/core/Transform.h"
#include "match/ArenaScript.h"

namespace {

using game::GameMode;
using match_test::MatchClient;
using match_test::MatchWorlds;

std::vector<engine::Vec3> OwnPositions(MatchWorlds& m) {
    std::vector<engine::Vec3> positions;
    for (auto& c : m.clients) positions.push_back(c->Ours()->GetTransform().Position());
    return positions;
}

void ExpectApart(const std::vector<engine::Vec3>& positions, float distance) {
    for (size_t i = 0; i < positions.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            EXPECT_GE((positions[i] - positions[j]).Magnitude(), distance)
                << "players " << j << " and " << i;
}

float HorizontalDistance(const engine::Vec3& a, const engine::Vec3& b) {
    engine::Vec3 d = a - b;
    d.y = 0;
    return d.Magnitude();
}

TEST(SpawnPlaces, PlayersEnteringTogetherStandOnPointsOfTheirOwnAndStayThereWhileIdle) {
    MatchWorlds m(GameMode::PvP, 3);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(m.Enter(m.Add()));
    m.StepFor(1);
    std::vector<engine::Vec3> start = OwnPositions(m);
    ExpectApart(start, game::ArenaScript::kRespawnClearance);
    m.StepFor(20);
    std::vector<engine::Vec3> later = OwnPositions(m);
    for (size_t i = 0; i < later.size(); ++i)
        EXPECT_LT(HorizontalDistance(later[i], start[i]), 0.01f) << "player " << i << " drifted";
}

TEST(SpawnPlaces, AtAPeriodEndEveryPausedPlayerWaitsInAPlaceOfItsOwn) {
    MatchWorlds m(GameMode::PvP, 3);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(m.Enter(m.Add()));
    ASSERT_TRUE(m.StepUntil(
        [&] {
            for (auto& c : m.clients)
                if (c->Match()->periodsEnded < 1) return false;
            return true;
        },
        5000, 0.05));
    m.StepFor(1);
    std::vector<engine::Vec3> waiting = OwnPositions(m);
    ExpectApart(waiting, game::ArenaScript::kRespawnClearance);
    m.StepFor(10);
    std::vector<engine::Vec3> later = OwnPositions(m);
    for (size_t i = 0; i < later.size(); ++i) {
        EXPECT_LT(HorizontalDistance(later[i], waiting[i]), 0.01f) << "player " << i << " pushed";
        // Still on the hidden room's floor.
        EXPECT_NEAR(later[i].y, -40, 0.05f) << "player " << i;
    }
}

}  // namespace
