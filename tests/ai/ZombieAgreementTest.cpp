// Every client shows a walking zombie where its owner has it at that moment of the shared network
// clock, not where it was one stream update ago: players who stopped see the zombies that still
// come for them in the same places, within 0.05 m.
#include <gtest/gtest.h>

#include <algorithm>

#include "ZombieRoom.h"
#include "engine/core/Transform.h"
#include "support/CaseNames.h"

namespace aitest {
namespace {

using engine::Vec3;
using game::InvZombie;

constexpr float kAgree = 0.05f;

struct StreamCase {
    const char* what;
    bool navMesh;
};

class ZombieAgreement : public ZombieRoom, public ::testing::WithParamInterface<StreamCase> {
protected:
    void SetUp() override {
        ZombieRoom::SetUp();
        navMesh = GetParam().navMesh;
    }
    // The farthest any client's copy of `zombie` stands from the owner's zombie.
    float Spread(const InvZombie* zombie) {
        float worst = 0;
        Vec3 there = zombie->GetTransform().Position();
        for (auto& c : clients) {
            InvZombie* copy = ZombieOn(*c, zombie);
            if (!copy) return 1e9f;
            worst = std::max(worst, Vec3::Distance(copy->GetTransform().Position(), there));
        }
        return worst;
    }
    // Steps `frames` frames and gives the largest spread seen after each.
    float WorstSpreadOver(const InvZombie* zombie, int frames) {
        float worst = 0;
        for (int i = 0; i < frames; ++i) {
            Step();
            worst = std::max(worst, Spread(zombie));
        }
        return worst;
    }
    // The owner's client at the origin, a second one 40 m off, and a zombie of the first's.
    InvZombie* Start(Vec3 zombieAt) {
        owner = &Join({0, 0, 0});
        other = &Join({0, 0, 40});
        return SpawnZombie(*owner, zombieAt);
    }
    Client* owner = nullptr;
    Client* other = nullptr;
};

TEST_P(ZombieAgreement, CopiesOfAWalkingZombieStayWithTheOwnersOne) {
    // A long way off, so it is still walking after its first target choice and long after.
    InvZombie* zombie = Start({35, 0, 0});
    Join({-20, 0, -30});
    ASSERT_NE(zombie, nullptr);
    ASSERT_TRUE(StepUntil([&] { return zombie->targetPlayer.Get() != nullptr; }));
    // Let it get under way and the copies hear of it.
    Step(30);
    Vec3 from = zombie->GetTransform().Position();
    float worst = WorstSpreadOver(zombie, 180);
    // Still walking all along: the agreement is not that of a zombie standing still.
    EXPECT_GT(Flat(from, zombie->GetTransform().Position()), 8);
    EXPECT_FALSE(zombie->isAttacking);
    EXPECT_LT(worst, kAgree);
}

TEST_P(ZombieAgreement, CopiesAgreeAgainSoonAfterTheZombieTurnsOrStops) {
    InvZombie* zombie = Start({30, 0, 0});
    ASSERT_NE(zombie, nullptr);
    Step(60);
    // Its target steps aside: the zombie turns at its next target choice.
    In(*owner, [&] { owner->player->Teleport({0, 0, 12}); });
    Step(150);
    EXPECT_LT(WorstSpreadOver(zombie, 30), kAgree);
    // It reaches its target and stands attacking.
    ASSERT_TRUE(StepUntil([&] { return zombie->isAttacking; }, 900));
    // The agent brakes for a moment after the attack starts; copies then settle with it.
    Step(45);
    EXPECT_LT(WorstSpreadOver(zombie, 30), kAgree);
}

TEST_P(ZombieAgreement, CopiesKeepUpWithAZombieGatheringSpeed) {
    InvZombie* zombie = Start({30, 0, 0});
    ASSERT_NE(zombie, nullptr);
    // It stands until it first looks for a target, then sets off after it.
    Step(20);
    Vec3 standing = zombie->GetTransform().Position();
    ASSERT_TRUE(StepUntil(
        [&] { return Flat(standing, zombie->GetTransform().Position()) > 0.01f; }, 200));
    // Once the first update of the walk has come, every copy keeps with the owner's zombie.
    Step(10);
    EXPECT_LT(WorstSpreadOver(zombie, 20), kAgree);
}

TEST_P(ZombieAgreement, ACopyThatHearsNothingMoreDoesNotWalkOnForever) {
    InvZombie* zombie = Start({35, 0, 0});
    ASSERT_NE(zombie, nullptr);
    Step(90);
    InvZombie* copy = ZombieOn(*other, zombie);
    ASSERT_NE(copy, nullptr);
    Vec3 last = copy->GetTransform().Position();
    // The owner's world stands still and sends nothing: the copy stops within a short guess.
    StepOthers(*owner, 120);
    EXPECT_LT(Flat(last, copy->GetTransform().Position()), InvZombie::kWalkSpeed * 0.6f);
}

INSTANTIATE_TEST_SUITE_P(Maps, ZombieAgreement,
                         ::testing::Values(StreamCase{"OnTheNavigationMesh", true},
                                           StreamCase{"Straight", false}),
                         testsupport::NamedByWhat<StreamCase>);

}  // namespace
}  // namespace aitest
