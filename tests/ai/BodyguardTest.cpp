// A called bodyguard follows its owner, fights whoever hurts the owner from close by, and is
// removed a while after it dies; only its owner's client decides what it does.
#include <gtest/gtest.h>

#include "ZombieRoom.h"
#include "ai/Bodyguard.h"
#include "core/DamageReciver2.h"
#include "engine/anim/Animator.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"

namespace aitest {
namespace {

using engine::Vec3;
using game::Bodyguard;

class Guarding : public ZombieRoom {
protected:
    Bodyguard* Call(Client& c, const char* guardId = "guard_soldier") {
        Bodyguard* guard = nullptr;
        In(c, [&] {
            c.player->CallBodyguard(guardId);
            engine::Entity* e = c.player->MyBodyguard();
            guard = e ? e->GetComponent<Bodyguard>() : nullptr;
        });
        EXPECT_NE(guard, nullptr);
        if (guard)
            EXPECT_TRUE(StepUntil([&] {
                for (auto& other : clients)
                    if (!On(*other, guard) || !On(*other, guard)->HasStarted()) return false;
                return true;
            }));
        return guard;
    }
    // The guard stands `distance` from its owner.
    void StandOff(Client& c, Bodyguard* guard, float distance) {
        In(c, [&] {
            guard->GetTransform().SetPosition(c.player->GetTransform().Position() +
                                              Vec3(distance, 0, 0));
        });
    }
    // `attacker`'s client hurts `victim`'s character.
    void Hurt(Client& attacker, Client& victim, float damage) {
        In(attacker, [&] {
            CopyOn(attacker, victim.player)->ApplyDamage(damage, attacker.player->ViewId());
        });
    }
};

TEST_F(Guarding, TheCalledGuardStandsAheadAndLeftAndGuardsItsCaller) {
    Client& a = Join({0, 0, 0});
    Client& b = Join({0, 0, 30});
    Bodyguard* guard = Call(a);
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->myOwner.Get(), a.player);
    EXPECT_EQ(On(b, guard)->myOwner.Get(), nullptr);
    Vec3 at = guard->GetTransform().Position();
    EXPECT_NEAR(at.z, 3, 0.6f);
    EXPECT_NEAR(at.x, -2, 0.6f);
}

TEST_F(Guarding, ItStaysPutCloseByAndWalksAfterItsOwnerFartherAway) {
    Client& a = Join({0, 0, 0});
    Client& b = Join({0, 0, 30});
    Bodyguard* guard = Call(a);
    ASSERT_NE(guard, nullptr);
    ASSERT_TRUE(StepUntil([&] { return !guard->isChasingOwner; }, 300));
    StandOff(a, guard, 2.0f);
    Step(30);
    EXPECT_FALSE(guard->isChasingOwner);
    EXPECT_NEAR(Flat(guard->GetTransform().Position(), a.player->GetTransform().Position()), 2.0f,
                0.01f);
    StandOff(a, guard, 2.2f);
    Step(1);
    EXPECT_TRUE(guard->isChasingOwner);

    // The owner runs off: the guard walks after it at its speed, the copies show it walking,
    // and once it is close it settles back to idle a second later.
    In(a, [&] { a.player->Teleport({20, 0, 0}); });
    Step(30);
    EXPECT_TRUE(On(b, guard)->animator->GetCurrentStateInfo(0).IsName("Run"));
    ASSERT_TRUE(StepUntil([&] { return !guard->isChasingOwner; }, 600));
    EXPECT_LT(Flat(guard->GetTransform().Position(), a.player->GetTransform().Position()), 2.2f);
    Step(30);
    EXPECT_TRUE(On(b, guard)->animator->GetCurrentStateInfo(0).IsName("Idle"));
    EXPECT_LT(
        Vec3::Distance(On(b, guard)->GetTransform().Position(), guard->GetTransform().Position()),
        0.05f);
}

TEST_F(Guarding, ItFightsAnAttackerWhoHurtsItsOwnerFromCloseBy) {
    Client& a = Join({0, 0, 0});
    Client& b = Join({14, 0, 0});
    Bodyguard* guard = Call(a);
    ASSERT_NE(guard, nullptr);
    Hurt(b, a, 5);
    ASSERT_TRUE(StepUntil([&] { return guard->myEnemy.Get() != nullptr; }, 60));
    EXPECT_EQ(guard->myEnemy.Get()->ViewId(), b.player->ViewId());
    // The attacker comes within reach of the guard beside its owner: the guard hits it, on its
    // owner's client only.
    ASSERT_TRUE(StepUntil([&] { return !guard->isChasingOwner; }, 300));
    In(b, [&] { b.player->Teleport(guard->GetTransform().Position() + Vec3(0, 0, 1.2f)); });
    const float full = b.player->playerInfo.hitPoints;
    ASSERT_TRUE(StepUntil([&] { return guard->isAttacking; }, 60));
    EXPECT_TRUE(StepUntil([&] { return On(b, guard)->isAttacking; }, 30));
    Step(60);
    float lost = full - b.player->playerInfo.hitPoints;
    EXPECT_GT(lost, 0);
    // One punch every 0.6 s, dealt once.
    EXPECT_EQ(static_cast<int>(lost) % static_cast<int>(guard->damagePerAttack), 0);
    EXPECT_LE(lost, 2 * guard->damagePerAttack);
}

TEST_F(Guarding, AnAttackerFartherThanFifteenMetresIsLeftAlone) {
    Client& a = Join({0, 0, 0});
    Client& b = Join({16, 0, 0});
    Bodyguard* guard = Call(a);
    ASSERT_NE(guard, nullptr);
    Hurt(b, a, 5);
    ASSERT_TRUE(StepUntil([&] { return a.player->playerInfo.hitPoints < 70; }, 60));
    Step(5);
    EXPECT_EQ(guard->myEnemy.Get(), nullptr);
}

TEST_F(Guarding, ItDiesToDamageEverywhereAndIsGoneThreeSecondsLater) {
    Client& a = Join({0, 0, 0});
    Client& b = Join({0, 0, 30});
    Bodyguard* guard = Call(a);
    ASSERT_NE(guard, nullptr);
    In(a, [&] { guard->hp = 20; });
    In(b, [&] { On(b, guard)->GetEntity().GetComponent<game::DamageReciver2>()->Damage(25, 0); });
    ASSERT_TRUE(StepUntil([&] { return On(b, guard) && On(b, guard)->hp == -5; }, 30));
    EXPECT_EQ(guard->hp, -5);
    const int viewId = guard->GetEntity().GetComponent<engine::NetworkView>()->ViewId();
    Step(170);
    EXPECT_NE(b.net->Find(viewId), nullptr);
    EXPECT_TRUE(StepUntil([&] { return !a.net->Find(viewId) && !b.net->Find(viewId); }, 30));
}

}  // namespace
}  // namespace aitest
