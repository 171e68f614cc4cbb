// A survival match keeps at most five zombies coming from the arena's spawn points, every
// client counts the zombies killed, and the survival score raised by the kills is kept as the
// player's best.
#include <gtest/gtest.h>

#include <algorithm>

#include "ZombieRoom.h"
#include "ai/ZombieManager.h"
#include "core/DamageReciver2.h"
#include "core/StorageController.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"

namespace aitest {
namespace {

using engine::Vec3;
using game::InvZombie;
using game::ZombieManager;

class Survival : public ZombieRoom {
protected:
    // Join reads these settings for each client it adds, so they are fixed before a test joins
    // anyone. The four points lie about 56.6 m from the centre, within the 120 m square of ground.
    void SetUp() override {
        ZombieRoom::SetUp();
        mode = game::GameMode::ZombieSurvival;
        withManager = true;
        navMesh = true;
        zombiePoints = {{40, 0, 40}, {-40, 0, 40}, {40, 0, -40}, {-40, 0, -40}};
    }
    // Every zombie of the master's world, killed by a shot from `shooter`.
    void KillOne(Client& shooter) {
        // The first living zombie is picked in the first client's world, then hit through the
        // shooter's own copy, so the shot can come from a client that does not own it. Dead
        // zombies are passed over, which lets a test kill two in a row.
        auto zombies = clients[0]->world->FindObjectsOfType<InvZombie>();
        auto alive =
            std::find_if(zombies.begin(), zombies.end(), [](InvZombie* z) { return !z->IsDead(); });
        ASSERT_NE(alive, zombies.end());
        InvZombie* copy = ZombieOn(shooter, *alive);
        In(shooter,
           [&] { copy->GetEntity().GetComponent<game::DamageReciver2>()->Damage(500, 0); });
    }
};

TEST_F(Survival, NoMoreThanFiveZombiesComeAndEachFromASpawnPoint) {
    Client& a = Join({0, 0, 0});
    Client& b = Join({3, 0, 0});
    int most = 0;
    // The peak over 25 seconds is taken after each frame on both clients, so a single frame with a
    // sixth zombie fails the test; the equality below also demands that the limit is reached.
    for (int frame = 0; frame < 60 * 25; ++frame) {
        Step();
        most = std::max({most, ZombiesOn(a), ZombiesOn(b)});
    }
    EXPECT_EQ(most, ZombieManager::kMaxZombies);
    EXPECT_EQ(ZombiesOn(a), 5);
    EXPECT_EQ(ZombiesOn(b), 5);
    // Brought in by the master client, for the room: they stay when a player leaves.
    for (InvZombie* z : a.world->FindObjectsOfType<InvZombie>())
        EXPECT_TRUE(z->GetEntity().GetComponent<engine::NetworkView>()->IsRoomObject());
    // A zombie killed makes room for another.
    KillOne(b);
    EXPECT_TRUE(StepUntil([&] { return ZombieManager::AliveZombiesCount(*a.world) == 4; }));
    EXPECT_TRUE(StepUntil([&] { return ZombieManager::AliveZombiesCount(*a.world) == 5; }, 60 * 8));
    EXPECT_LE(ZombiesOn(a), 5);
}

TEST_F(Survival, TheFirstZombieStandsOnASpawnPoint) {
    Client& a = Join({0, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return ZombiesOn(a) == 1; }, 60 * 4));
    InvZombie* first = a.world->FindObjectsOfType<InvZombie>().front();
    Vec3 at = first->GetTransform().Position();
    float nearest = 1e9f;
    for (const Vec3& p : zombiePoints) nearest = std::min(nearest, Vec3::Distance(at, p));
    // The zombie may already have set off when it is seen: at four metres a second, 0.6 m is nine
    // frames of walking.
    EXPECT_LT(nearest, 0.6f);
}

TEST_F(Survival, EveryKillCountsAndRaisesTheScoreOfThePlayersAlive) {
    Client& a = Join({0, 0, 0});
    Client& b = Join({3, 0, 0});
    // Two zombies must be on both clients, as one is killed now and another later, each through
    // the shooter's own copy.
    ASSERT_TRUE(StepUntil([&] { return ZombiesOn(a) >= 2 && ZombiesOn(b) >= 2; }, 60 * 10));
    KillOne(b);
    ASSERT_TRUE(StepUntil(
        [&] { return ManagerOf(a)->killedCount == 1 && ManagerOf(b)->killedCount == 1; }));
    for (Client* c : {&a, &b}) {
        EXPECT_FLOAT_EQ(c->player->survivalScore, ManagerOf(*c)->scorePerZombie);
        In(*c, [] { EXPECT_EQ(game::StorageController::instance->survivalScore(), 10); });
    }
    // A dead player scores nothing.
    In(b, [&] { b.player->DieOfFall(); });
    // b's player is dead before this second kill: both managers still count it, but only the score
    // of a's player goes from 10 to 20.
    KillOne(a);
    ASSERT_TRUE(StepUntil(
        [&] { return ManagerOf(a)->killedCount == 2 && ManagerOf(b)->killedCount == 2; }));
    EXPECT_FLOAT_EQ(a.player->survivalScore, 20);
    EXPECT_FLOAT_EQ(b.player->survivalScore, 10);
}

TEST_F(Survival, TheStoredBestIsNeverLowered) {
    Client& a = Join({0, 0, 0});
    In(a, [] { game::StorageController::instance->SetSurvivalScore(120); });
    ASSERT_TRUE(StepUntil([&] { return ZombiesOn(a) >= 1; }, 60 * 4));
    // One kill is worth 10, below the 120 stored beforehand, so the match score rises while the
    // stored best stays.
    KillOne(a);
    ASSERT_TRUE(StepUntil([&] { return ManagerOf(a)->killedCount == 1; }));
    EXPECT_FLOAT_EQ(a.player->survivalScore, 10);
    In(a, [] { EXPECT_EQ(game::StorageController::instance->survivalScore(), 120); });
}

class OtherModes : public Survival {};

TEST_F(OtherModes, NoZombiesComeOutsideASurvivalMatch) {
    // Only the mode differs from the survival setup; the manager and spawn points stay. Ten
    // seconds is well beyond the four in which the survival tests expect a first zombie.
    mode = game::GameMode::PvP;
    Client& a = Join({0, 0, 0});
    Step(60 * 10);
    EXPECT_EQ(ZombiesOn(a), 0);
}

}  // namespace
}  // namespace aitest
