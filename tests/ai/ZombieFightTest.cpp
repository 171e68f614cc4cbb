// A zombie's attack hurts on the attack's hit frame and only on its owner's client; weapons
// kill it on every client and its owner removes it; a player who joins late sees it as it is.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ZombieRoom.h"
#include "core/DamageReciver2.h"
#include "engine/anim/Animator.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"

namespace aitest {
namespace {

using engine::Vec3;
using game::InvZombie;

class ZombieFight : public ZombieRoom {
protected:
    static void Hit(Client& c, InvZombie* copy, float damage) {
        engine::World::Scope scope(*c.world);
        copy->GetEntity().GetComponent<game::DamageReciver2>()->Damage(damage, 0);
    }
    // The zombie stands `distance` from `c`'s character and looks for its target now.
    void PutBeside(Client& c, InvZombie* zombie, float distance) {
        In(c, [&] {
            Vec3 feet = c.player->GetTransform().Position();
            zombie->GetTransform().SetPosition(feet + Vec3(distance, 0, 0));
            zombie->targetPlayer = c.player;
            zombie->CheckAttack();
        });
    }
    // By its view identifier: the owner's zombie itself is gone once removed.
    bool Removed(int viewId) {
        for (auto& c : clients)
            if (c->net->Find(viewId)) return false;
        return true;
    }
};

TEST_F(ZombieFight, AnAttackStartsOnlyStrictlyInsideReach) {
    Client& a = Join({0, 0, 0});
    InvZombie* zombie = SpawnZombie(a, {30, 0, 30});
    ASSERT_NE(zombie, nullptr);
    PutBeside(a, zombie, zombie->attackDist);
    EXPECT_FALSE(zombie->isAttacking);
    PutBeside(a, zombie, zombie->attackDist - 0.01f);
    EXPECT_TRUE(zombie->isAttacking);
    PutBeside(a, zombie, zombie->attackDist + 0.01f);
    EXPECT_FALSE(zombie->isAttacking);
}

TEST_F(ZombieFight, TheAttackHurtsOnItsHitFrameOnceForEveryClient) {
    Client& a = Join({0, 0, 0});
    Client& b = Join({0, 0, 40});
    InvZombie* zombie = SpawnZombie(a, {1.0f, 0, 0});
    ASSERT_NE(zombie, nullptr);
    ASSERT_TRUE(StepUntil([&] { return zombie->isAttacking; }));
    EXPECT_TRUE(StepUntil([&] { return ZombieOn(b, zombie)->isAttacking; }));
    const float full = a.player->playerInfo.hitPoints;
    // The arms come down a little under half a second into the attack, not at its start.
    std::vector<int> hitFrames;
    for (int frame = 0; frame < 120; ++frame) {
        float before = a.player->playerInfo.hitPoints;
        Step();
        if (a.player->playerInfo.hitPoints < before) hitFrames.push_back(frame);
    }
    ASSERT_EQ(hitFrames.size(), 2u);
    EXPECT_GE(hitFrames[0], 20);
    EXPECT_LE(hitFrames[0], 40);
    EXPECT_NEAR(hitFrames[1] - hitFrames[0], 54, 2);  // one swing every 0.9 s
    // Only the owner's client deals the damage: two swings, two hits of 10.
    EXPECT_FLOAT_EQ(a.player->playerInfo.hitPoints, full - 2 * zombie->damagePerAttack);
    EXPECT_TRUE(StepUntil([&] { return HitPointsEverywhere(a.player, full - 20); }, 20));
}

TEST_F(ZombieFight, AZombieOutOfReachWhenItsArmsComeDownMisses) {
    Client& a = Join({0, 0, 0});
    InvZombie* zombie = SpawnZombie(a, {1.0f, 0, 0});
    ASSERT_NE(zombie, nullptr);
    ASSERT_TRUE(StepUntil([&] { return zombie->isAttacking; }));
    const float full = a.player->playerInfo.hitPoints;
    In(a, [&] {
        zombie->GetTransform().SetPosition(a.player->GetTransform().Position() +
                                           Vec3(zombie->attackDist + 0.2f, 0, 0));
        zombie->DamageTarget();
    });
    EXPECT_FLOAT_EQ(a.player->playerInfo.hitPoints, full);
}

TEST_F(ZombieFight, WeaponsKillItOnEveryClientAndItsOwnerRemovesIt) {
    Client& a = Join({0, 0, 0});
    Client& b = Join({0, 0, 40});
    InvZombie* zombie = SpawnZombie(a, {30, 0, 0});
    ASSERT_NE(zombie, nullptr);
    // Shot on a client that does not own it: the owner lowers its health for everybody.
    Hit(b, ZombieOn(b, zombie), 60);
    ASSERT_TRUE(
        StepUntil([&] { return Everywhere(zombie, [](InvZombie& z) { return z.hp == 40; }); }));
    Hit(b, ZombieOn(b, zombie), 60);
    ASSERT_TRUE(
        StepUntil([&] { return Everywhere(zombie, [](InvZombie& z) { return z.hp == -20; }); }));
    // A dead zombie takes no more damage.
    Hit(a, zombie, 60);
    Step(10);
    EXPECT_TRUE(Everywhere(zombie, [](InvZombie& z) { return z.hp == -20; }));
    Step(60);
    EXPECT_TRUE(Everywhere(zombie, [](InvZombie& z) {
        return z.animator->GetCurrentStateInfo(0).IsName("Die") && !z.isAttacking;
    }));
    // It lies there for a while, then is gone from every client.
    const int viewId = zombie->GetEntity().GetComponent<engine::NetworkView>()->ViewId();
    Step(static_cast<int>((zombie->destroyingDuration - 1.4f) * 60));
    EXPECT_FALSE(Removed(viewId));
    EXPECT_TRUE(StepUntil([&] { return Removed(viewId); }, 60));
}

TEST_F(ZombieFight, DamageTravelsAsASixteenBitNumber) {
    Client& a = Join({0, 0, 0});
    Client& b = Join({0, 0, 40});
    InvZombie* zombie = SpawnZombie(a, {30, 0, 0});
    ASSERT_NE(zombie, nullptr);
    Hit(b, ZombieOn(b, zombie), 40000);
    EXPECT_TRUE(StepUntil(
        [&] { return Everywhere(zombie, [](InvZombie& z) { return z.hp == 100 - 32767; }); }));
}

TEST_F(ZombieFight, APlayerWhoJoinsLateSeesTheZombieAsItIs) {
    Client& a = Join({0, 0, 0});
    Client& b = Join({0, 0, 40});
    InvZombie* zombie = SpawnZombie(a, {12, 0, 0});
    ASSERT_NE(zombie, nullptr);
    Hit(b, ZombieOn(b, zombie), 35);
    ASSERT_TRUE(StepUntil([&] { return zombie->hp == 65 && zombie->isAttacking; }, 600));
    Client& late = Join({0, 0, -40});
    ASSERT_TRUE(StepUntil([&] { return ZombieOn(late, zombie) != nullptr; }));
    Step(30);
    InvZombie* seen = ZombieOn(late, zombie);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->hp, 65);
    EXPECT_TRUE(seen->isAttacking);
    EXPECT_LT(Vec3::Distance(seen->GetTransform().Position(), zombie->GetTransform().Position()),
              0.05f);
}

}  // namespace
}  // namespace aitest
