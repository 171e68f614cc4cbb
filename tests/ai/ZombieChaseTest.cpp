// A zombie chases the nearest living player, on the navigation mesh where the map has one and
// straight at its target where it has none; only the owner's client decides where it goes.
#include <gtest/gtest.h>

#include "ZombieRoom.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "support/CaseNames.h"

namespace aitest {
namespace {

using engine::Vec3;
using game::CharacterMotor;
using game::InvZombie;

struct Walking {
    const char* what;
    bool navMesh;
};

class ZombieChase : public ZombieRoom, public ::testing::WithParamInterface<Walking> {
protected:
    // The flag is set after the base setup and before a test calls Join, because Join writes it
    // into the arena template; a later change would not reach clients already in the room.
    void SetUp() override {
        ZombieRoom::SetUp();
        navMesh = GetParam().navMesh;
    }
};

TEST_P(ZombieChase, WalksByTheMeshWhereThereIsOneAndStraightElsewhere) {
    Client& a = Join({0, 0, 0});
    Client& b = Join({0, 0, 30});
    InvZombie* zombie = SpawnZombie(a, {20, 0, 0});
    ASSERT_NE(zombie, nullptr);
    for (Client* c : {&a, &b}) {
        InvZombie* z = ZombieOn(*c, zombie);
        engine::Entity& e = z->GetEntity();
        EXPECT_EQ(z->useNavMesh, GetParam().navMesh);
        EXPECT_EQ(e.GetComponent<engine::CharacterController>() != nullptr, !GetParam().navMesh);
        EXPECT_EQ(e.GetComponent<engine::NavMeshAgent>() != nullptr, GetParam().navMesh);
        // Shots always find a body: the capsule, or the controller itself.
        EXPECT_EQ(e.GetComponent<engine::CapsuleCollider>() != nullptr, GetParam().navMesh);
        // Both clients carry the agent, but it is enabled only on a, which owns the zombie and
        // decides where it goes; b's copy follows the owner's.
        if (GetParam().navMesh)
            EXPECT_EQ(e.GetComponent<engine::NavMeshAgent>()->IsEnabled(), c == &a);
    }
}

TEST_P(ZombieChase, GoesForTheNearestLivingPlayerAndOnlyItsOwnerDecides) {
    Client& a = Join({0, 0, 0});
    Client& b = Join({12, 0, 0});
    Client& c = Join({-30, 0, 0});
    // From x = 20 the players stand 8 m (b), 20 m (a) and 50 m (c) away, so b's player is the one
    // to chase although a owns the zombie.
    InvZombie* zombie = SpawnZombie(a, {20, 0, 0});
    ASSERT_NE(zombie, nullptr);
    Step(60);
    EXPECT_EQ(zombie->targetPlayer.Get(), Seen(a, b.player));
    // The copies never choose a target.
    EXPECT_EQ(ZombieOn(b, zombie)->targetPlayer.Get(), nullptr);
    EXPECT_EQ(ZombieOn(c, zombie)->targetPlayer.Get(), nullptr);
    Step(60);
    // After two seconds at 60 frames a second the zombie must have come more than 1.5 m without
    // passing b's player at 12; x is kept to show later that it went on towards a.
    float x = zombie->GetTransform().Position().x;
    EXPECT_LT(x, 18.5f);
    EXPECT_GT(x, 12);

    // The nearest player dies: the zombie turns to the nearest of those alive.
    In(b, [&] { b.player->DieOfFall(); });
    // DieOfFall runs on b, while the zombie's target is chosen on a, so the wait is for the death
    // to reach a's copy of that player.
    ASSERT_TRUE(StepUntil([&] { return !Seen(a, b.player)->IsAlive(); }));
    Step(150);
    EXPECT_EQ(zombie->targetPlayer.Get(), a.player);
    EXPECT_LT(zombie->GetTransform().Position().x, x);
}

TEST_P(ZombieChase, TheLocalPlayerIsChasedEvenWhenOthersAreFarther) {
    Client& a = Join({0, 0, 0});
    Client& b = Join({40, 0, 0});
    InvZombie* zombie = SpawnZombie(a, {10, 0, 0});
    ASSERT_NE(zombie, nullptr);
    Step(60);
    EXPECT_EQ(zombie->targetPlayer.Get(), a.player);
    (void)b;
}

TEST_P(ZombieChase, CopiesStandWhereTheOwnerHasTheZombie) {
    Client& a = Join({0, 0, 0});
    Client& b = Join({5, 0, 25});
    // b's player is the nearer one, about 21.2 m off against 22.4 m for a's, so the owner's zombie
    // walks up to a character that is itself a copy on a.
    InvZombie* zombie = SpawnZombie(a, {20, 0, 10});
    ASSERT_NE(zombie, nullptr);
    // It reaches its target and stands there attacking; copies catch up with the stream.
    ASSERT_TRUE(StepUntil([&] { return zombie->isAttacking; }, 900));
    Step(30);
    Vec3 there = zombie->GetTransform().Position();
    EXPECT_LT(Vec3::Distance(there, ZombieOn(b, zombie)->GetTransform().Position()), 0.05f);
    EXPECT_TRUE(ZombieOn(b, zombie)->isAttacking);
}

INSTANTIATE_TEST_SUITE_P(Maps, ZombieChase,
                         ::testing::Values(Walking{"OnTheNavigationMesh", true},
                                           Walking{"Straight", false}),
                         testsupport::NamedByWhat<Walking>);

class StraightZombie : public ZombieRoom {};

TEST_F(StraightZombie, WalksAtFourMetresASecondAndStandsStillWhileAttacking) {
    Client& a = Join({0, 0, 0});
    InvZombie* zombie = SpawnZombie(a, {30, 0, 0});
    ASSERT_NE(zombie, nullptr);
    Step(60);
    ASSERT_EQ(zombie->targetPlayer.Get(), a.player);
    // The first second is left for finding a target. The next 60 frames are measured alone, so the
    // metres covered on the ground equal the speed in metres a second.
    Vec3 from = zombie->GetTransform().Position();
    Step(60);
    Vec3 to = zombie->GetTransform().Position();
    Vec3 walked = to - from;
    walked.y = 0;
    EXPECT_NEAR(walked.Magnitude(), InvZombie::kWalkSpeed, 0.2f);
    // It faces its target.
    EXPECT_LT(zombie->GetTransform().Forward().x, -0.99f);

    // Attacking, it turns with its target but does not step.
    ASSERT_TRUE(StepUntil([&] { return zombie->isAttacking; }, 900));
    Vec3 standing = zombie->GetTransform().Position();
    // The player jumps from the zombie's -x side to 1.2 m on its +z side, still within reach, so
    // only the facing may change: forward goes from x near -1 to z near 1.
    In(a, [&] { a.player->Teleport(standing + Vec3(0, 0, 1.2f)); });
    Step(5);
    EXPECT_TRUE(zombie->isAttacking);
    Vec3 still = zombie->GetTransform().Position() - standing;
    still.y = 0;
    EXPECT_LT(still.Magnitude(), 0.01f);
    EXPECT_GT(zombie->GetTransform().Forward().z, 0.99f);
}

class NoArena : public ZombieRoom {};

TEST_F(NoArena, WithoutAnArenaTheZombieKeepsToTheNavigationAgent) {
    // AddClient is used instead of Join, which would build an arena; with none in the world,
    // useNavMesh has to come out true.
    Client& a = AddClient();
    InvZombie* zombie = nullptr;
    In(a, [&] {
        engine::NetworkView* view =
            a.net->Instantiate(kZombieTemplate, {0, 0, 0}, engine::Quat::Identity(), 0, {});
        ASSERT_NE(view, nullptr);
        zombie = view->GetEntity().GetComponent<InvZombie>();
    });
    Step(2);
    // A failed assertion inside the lambda leaves only the lambda, so the pointer is checked here
    // before it is used.
    ASSERT_NE(zombie, nullptr);
    EXPECT_TRUE(zombie->useNavMesh);
    EXPECT_EQ(zombie->GetEntity().GetComponent<engine::CharacterController>(), nullptr);
    EXPECT_NE(zombie->GetEntity().GetComponent<engine::NavMeshAgent>(), nullptr);
}

}  // namespace
}  // namespace aitest
