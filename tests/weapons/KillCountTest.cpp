// Kills across a room: however the hits of several attackers cross on the way, every client
// counts the same kills, once each, for the killer the victim's owner saw.
#include <vector>

#include "WeaponRoomFixture.h"
#include "core/DamageReciver2.h"
#include "engine/core/Entity.h"

using namespace weaponstest;
using chartest::Client;

namespace {

class Kills : public WeaponRoomTest {
protected:
    // A hit as a weapon lands it: on the target's copy on `where`, credited to `from`.
    void Hit(Client& where, game::CharacterMotor* target, game::CharacterMotor* from, float dmg) {
        In(where, [&] {
            CopyOn(where, target)->GetEntity().GetComponent<game::DamageReciver2>()->Damage(
                dmg, from->View()->ViewId());
        });
    }
    // The frags every client shows for `motor`; -1 when the clients disagree.
    int FragsEverywhere(game::CharacterMotor* motor) {
        int frags = CopyOn(*clients[0], motor)->FragsCount;
        for (auto& c : clients)
            if (CopyOn(*c, motor)->FragsCount != frags) return -1;
        return frags;
    }
};

TEST_F(Kills, HitsThatCrossOnTheWayCreditTheKillerTheVictimsOwnerSaw) {
    Client& a = AddArmedClient();
    Client& b = AddArmedClient();
    Client& c = AddArmedClient();
    game::CharacterMotor* victim = Spawn(a, {0, 0, 0});
    game::CharacterMotor* first = Spawn(b, {5, 0, 0});
    game::CharacterMotor* second = Spawn(c, {-5, 0, 0});
    std::vector<int> killers;  // as the victim's owner recorded them

    // Both attackers' deadly hits leave in the same frame; the later one reaches the other
    // clients before the owner's news of the death.
    Hit(b, victim, first, 100);
    Hit(c, victim, second, 100);
    ASSERT_TRUE(StepUntil([&] { return HitPointsEverywhere(victim, 0); }, 60));
    Step(30);
    killers.push_back(victim->lastKillerId);
    EXPECT_EQ(victim->lastKillerId, first->View()->ViewId());

    // Back on its feet, killed by the second alone.
    In(a, [&] { victim->Respawn(); });
    ASSERT_TRUE(StepUntil([&] { return HitPointsEverywhere(victim, 70); }, 240));
    Hit(c, victim, second, 100);
    ASSERT_TRUE(StepUntil([&] { return HitPointsEverywhere(victim, 0); }, 60));
    Step(30);
    killers.push_back(victim->lastKillerId);

    for (game::CharacterMotor* killer : {first, second}) {
        int credited = 0;
        for (int id : killers) credited += id == killer->View()->ViewId();
        EXPECT_EQ(FragsEverywhere(killer), credited) << killer->PlayerName();
    }
    EXPECT_EQ(FragsEverywhere(victim), 0);
    for (auto& client : clients)
        EXPECT_EQ(CopyOn(*client, victim)->GetEntity().GetComponent<chartest::LifeProbe>()->crashes,
                  2)
            << client->world->Options().name;
}

}  // namespace
