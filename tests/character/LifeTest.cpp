// Damage, death, frags and respawn of player characters across the clients of a room: the hit is
// detected anywhere, applied by the owner alone, and every client follows the owner's hit points.
#include <string>
#include <vector>

#include "RoomFixture.h"
#include "TestWeapon.h"
#include "character/PlayerGhost.h"
#include "core/DamageReciver2.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "match/GameController.h"

using namespace chartest;
using engine::Vec3;

namespace {

// Plays fights between the clients of one room, each with its own world and its own copies of the
// characters. A test spawns characters on different clients, lands hits through Hit, then steps
// until HitPointsEverywhere reports the awaited value. Attackers are named by view id, which means
// the same character on each client, whereas a motor pointer belongs to one world and is
// translated with CopyOn. Messages take frames to arrive, so checks that nothing more happens come
// after extra steps.
int ViewIdOf(const game::CharacterMotor* motor) {
    return motor->View()->ViewId();
}

// A hit as a weapon deals it: through the damage receiver of the target's copy on `where`.
void Hit(RoomTest& room, Client& where, game::CharacterMotor* target, float damage,
         int fromWhom) {
    // The target may be owned by another client, so it is swapped for the detecting client's copy
    // before the call runs in that client's world.
    game::CharacterMotor* copy = room.CopyOn(where, target);
    room.In(where, [&] {
        copy->GetEntity().GetComponent<game::DamageReciver2>()->Damage(damage, fromWhom);
    });
}

struct DamageCase {
    const char* name;
    float damage;
    float left;  // hit points afterwards, out of 70
};

class Damage : public RoomTest, public ::testing::WithParamInterface<DamageCase> {};

// The damage loses its fraction and is held to a byte's range: 12.7 becomes 12 and leaves 58, and
// 0.9 becomes 0. A value of 300 must not wrap round to 300 - 256 = 44, which would leave the
// victim alive with 26.
TEST_P(Damage, TravelsAsAWholeByteAndEveryClientFollowsTheOwner) {
    const DamageCase& c = GetParam();
    Client& victim = AddClient();
    Client& shooter = AddClient();
    game::CharacterMotor* target = Spawn(victim, {0, 0, 0});
    game::CharacterMotor* gunner = Spawn(shooter, {5, 0, 0});
    Hit(*this, shooter, target, c.damage, ViewIdOf(gunner));
    ASSERT_TRUE(StepUntil([&] { return HitPointsEverywhere(target, c.left); }, 60));
    // In the 0.9 case the awaited 70 holds even before the hit arrives, so these frames give a
    // late or repeated application the chance to show.
    Step(10);
    EXPECT_TRUE(HitPointsEverywhere(target, c.left)) << "applied once";
    EXPECT_EQ(CopyOn(shooter, target)->lastDamagedMeViewId, ViewIdOf(gunner));
}

INSTANTIATE_TEST_SUITE_P(Hits, Damage,
                         ::testing::Values(DamageCase{"FractionDropped", 12.7f, 58},
                                           DamageCase{"BelowOneIsNothing", 0.9f, 70},
                                           DamageCase{"AboveAByteSaturatesAndKills", 300, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoomTest, TwoHitsOfFortyKillASeventyPointCharacterOnce) {
    Client& victim = AddClient();
    Client& shooter = AddClient();
    Client& watcher = AddClient();
    game::CharacterMotor* target = Spawn(victim, {0, 0, 0});
    game::CharacterMotor* gunner = Spawn(shooter, {5, 0, 0});
    Spawn(watcher, {-5, 0, 0});
    // Counted on the owner's copy, where damage is applied, so a hit that is detected but not
    // applied does not raise it.
    int damagedEvents = 0;
    target->DamagedBySomeone.Add([&](game::CharacterMotor*, int from) {
        EXPECT_EQ(from, ViewIdOf(gunner));
        ++damagedEvents;
    });
    Hit(*this, shooter, target, 40, ViewIdOf(gunner));
    // A third client detects this hit but names the same gunner, so the credit has to follow the
    // id and not the client that saw it.
    Hit(*this, watcher, target, 40, ViewIdOf(gunner));
    ASSERT_TRUE(StepUntil([&] { return HitPointsEverywhere(target, 0); }, 60));
    // A third hit on the dead character changes nothing.
    Hit(*this, shooter, target, 40, ViewIdOf(gunner));
    Step(20);
    for (auto& c : clients) {
        game::CharacterMotor* copy = CopyOn(*c, target);
        auto* probe = copy->GetEntity().GetComponent<LifeProbe>();
        // 70 - 40 = 30, then 30 - 40 is held at 0. The exact list also shows that the hit on the
        // dead character announced nothing.
        EXPECT_EQ(probe->updates, (std::vector<int>{30, 0})) << c->world->Options().name;
        EXPECT_EQ(probe->crashes, 1) << c->world->Options().name;
        EXPECT_EQ(copy->lastKillerId, ViewIdOf(gunner));
        EXPECT_FALSE(copy->characterController->IsEnabled()) << "the dead have no collider";
        EXPECT_FALSE(copy->isNowShooting);
        EXPECT_FALSE(CurrentGun(copy)->GetEntity().ActiveSelf()) << "the gun is hidden";
    }
    EXPECT_EQ(damagedEvents, 2);
    // The killer is looked up in the victim's own world, which gives that client's copy and not
    // the gunner object spawned on the shooter.
    EXPECT_EQ(target->LastKiller(), CopyOn(victim, gunner));
}

TEST_F(RoomTest, AKillIsCreditedOnceHoweverManyClientsWatch) {
    Client& victim = AddClient();
    Client& shooter = AddClient();
    AddClient();
    AddClient();
    game::CharacterMotor* target = Spawn(victim, {0, 0, 0});
    game::CharacterMotor* gunner = Spawn(shooter, {5, 0, 0});
    // The extra clients' characters stand at x = -10 and -15. If each client that sees the death
    // granted a frag, the count would reach 4 instead of 1.
    for (size_t i = 2; i < clients.size(); ++i) Spawn(*clients[i], {-5.0f * i, 0, 0});
    Hit(*this, shooter, target, 100, ViewIdOf(gunner));
    ASSERT_TRUE(StepUntil([&] { return HitPointsEverywhere(target, 0); }, 60));
    Step(30);
    for (auto& c : clients) EXPECT_EQ(CopyOn(*c, gunner)->FragsCount, 1) << c->world->Options().name;
    EXPECT_EQ(target->FragsCount, 0);
}

TEST_F(RoomTest, ABystanderThatWatchesAKillGainsNoFrag) {
    Client& victim = AddClient();
    Client& shooter = AddClient();
    Client& bystanderA = AddClient();
    Client& bystanderB = AddClient();
    game::CharacterMotor* target = Spawn(victim, {0, 0, 0});
    game::CharacterMotor* gunner = Spawn(shooter, {5, 0, 0});
    game::CharacterMotor* watcherA = Spawn(bystanderA, {-5, 0, 0});
    game::CharacterMotor* watcherB = Spawn(bystanderB, {0, 0, 5});
    // The bystanders' own clients detect the hit: each passes the shooter's credit on.
    Hit(*this, bystanderA, target, 50, ViewIdOf(gunner));
    Hit(*this, bystanderB, target, 50, ViewIdOf(gunner));
    ASSERT_TRUE(StepUntil([&] { return HitPointsEverywhere(target, 0); }, 60));
    Step(30);
    for (auto& c : clients) {
        const std::string& name = c->world->Options().name;
        EXPECT_EQ(CopyOn(*c, watcherA)->FragsCount, 0) << name;
        EXPECT_EQ(CopyOn(*c, watcherB)->FragsCount, 0) << name;
        EXPECT_EQ(CopyOn(*c, target)->FragsCount, 0) << name;
        EXPECT_EQ(CopyOn(*c, gunner)->FragsCount, 1) << name;
    }
}

struct FragCase {
    const char* name;
    game::GameMode mode;
    game::TeamID killer, victim;
    int frags;
};

class Frags : public RoomTest, public ::testing::WithParamInterface<FragCase> {};

TEST_P(Frags, CountForEnemiesOnly) {
    const FragCase& c = GetParam();
    mode = c.mode;
    Client& victim = AddClient();
    Client& shooter = AddClient();
    game::CharacterMotor* target = Spawn(victim, {0, 0, 0}, c.victim);
    game::CharacterMotor* gunner = Spawn(shooter, {5, 0, 0}, c.killer);
    ASSERT_EQ(target->myTeam, c.victim) << "the team comes from the instantiation data";
    ASSERT_EQ(CopyOn(shooter, target)->myTeam, c.victim);
    Hit(*this, shooter, target, 100, ViewIdOf(gunner));
    // The team mate dies too, so a frag count of 0 comes from the credit rule and not from a
    // target that survived.
    ASSERT_TRUE(StepUntil([&] { return HitPointsEverywhere(target, 0); }, 60));
    Step(30);
    EXPECT_EQ(gunner->FragsCount, c.frags);
    EXPECT_EQ(CopyOn(victim, gunner)->FragsCount, c.frags);
    // A killer without a team falls into the TeamB branch, where the value means nothing for it,
    // so the check below is skipped in that case.
    int teamScore = c.killer == game::TeamID::TeamA ? shooter.match->teamScores.TeamAScore
                                                    : shooter.match->teamScores.TeamBScore;
    if (c.killer != game::TeamID::None) {
        EXPECT_EQ(teamScore, c.frags) << "the killer's team scores with the frag";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Frags,
    ::testing::Values(
        FragCase{"PvP", game::GameMode::PvP, game::TeamID::None, game::TeamID::None, 1},
        FragCase{"TeamFightEnemy", game::GameMode::TeamFight, game::TeamID::TeamA,
                 game::TeamID::TeamB, 1},
        FragCase{"TeamFightMate", game::GameMode::TeamFight, game::TeamID::TeamA,
                 game::TeamID::TeamA, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoomTest, RespawnTurnsTheColliderOnWaitsHalfASecondAtZeroThenHealsFully) {
    Client& victim = AddClient();
    Client& shooter = AddClient();
    game::CharacterMotor* target = Spawn(victim, {0, 0, 0});
    game::CharacterMotor* gunner = Spawn(shooter, {5, 0, 0});
    Hit(*this, shooter, target, 100, ViewIdOf(gunner));
    ASSERT_TRUE(StepUntil([&] { return HitPointsEverywhere(target, 0); }, 60));
    Step(40);  // the ghost and the killer camera have come and gone
    game::CharacterMotor* copy = CopyOn(shooter, target);
    auto* probe = copy->GetEntity().GetComponent<LifeProbe>();
    auto* ownerProbe = target->GetEntity().GetComponent<LifeProbe>();

    In(victim, [&] { target->Respawn(); });
    // Respawning goes in stages: the collider returns and the last attacker is cleared while the
    // hit points are still 0, and the healing follows later.
    ASSERT_TRUE(StepUntil([&] { return copy->characterController->IsEnabled(); }, 30));
    EXPECT_EQ(copy->lastDamagedMeViewId, 0);
    ASSERT_TRUE(StepUntil([&] { return ownerProbe->respawns == 1 && probe->respawns == 1; }, 30));
    EXPECT_TRUE(target->characterController->IsEnabled());
    EXPECT_FALSE(target->IsAlive()) << "not alive until healed";
    // Damage in that half second is ignored by the owner.
    Hit(*this, shooter, target, 10, ViewIdOf(gunner));
    // Twenty frames are a third of a second, so the check after them still falls inside the wait.
    // The next loop allows 40 more for the healing to reach both clients.
    Step(20);
    EXPECT_EQ(target->playerInfo.hitPoints, 0);
    ASSERT_TRUE(StepUntil([&] { return HitPointsEverywhere(target, 70); }, 40));
    EXPECT_EQ(ownerProbe->updates.back(), 70);
    EXPECT_EQ(ownerProbe->respawns, 1);
    EXPECT_EQ(ownerProbe->crashes, 1);
}

TEST_F(RoomTest, TheGhostRisesGreyAndGoesAfterThreeSeconds) {
    Client& victim = AddClient();
    Client& shooter = AddClient();
    game::CharacterMotor* target = Spawn(victim, {0, 0, 0});
    game::CharacterMotor* gunner = Spawn(shooter, {5, 0, 0});
    Hit(*this, shooter, target, 100, ViewIdOf(gunner));
    ASSERT_TRUE(StepUntil([&] { return HitPointsEverywhere(target, 0); }, 60));
    // Finds the ghosts of one client. The scope makes that client's world the current one for the
    // search. Inactive ghosts are left out, so one that is switched off counts as gone just like
    // one that is destroyed.
    auto ghosts = [&](Client& c) {
        engine::World::Scope scope(*c.world);
        std::vector<game::PlayerGhost*> found;
        for (auto* g : c.world->FindObjectsOfType<game::PlayerGhost>())
            if (g->GetEntity().ActiveInHierarchy()) found.push_back(g);
        return found;
    };
    for (auto& c : clients) ASSERT_EQ(ghosts(*c).size(), 1u) << "a local ghost on every client";
    game::PlayerGhost* ghost = ghosts(shooter).front();
    float startY = ghost->GetTransform().Position().y;
    Step(60);
    EXPECT_NEAR(ghost->GetTransform().Position().y - startY, 0.99f, 0.02f);
    // With the 60 frames before, 185 have passed, just over the 180 that make three seconds. The
    // ghost pointer is not used after this, since its object may no longer exist.
    Step(125);
    EXPECT_TRUE(ghosts(shooter).empty());
    EXPECT_TRUE(ghosts(victim).empty());
}

// ---- hearts ----------------------------------------------------------------------------------

struct HeartCase {
    const char* name;
    float hpBefore, hpAfter;
};

class Heart : public RoomTest, public ::testing::WithParamInterface<HeartCase> {};

// At 65 exactly 5 are missing and nothing is healed. At 64 there are 6 missing, and 64 + 20 = 84
// is held at 70. At 40 the full 20 fits and gives 60.
TEST_P(Heart, HealsTwentyOnlyWhenMoreThanFiveAreMissingAndIsAlwaysEaten) {
    const HeartCase& c = GetParam();
    Client& owner = AddClient();
    Client& viewer = AddClient();
    game::CharacterMotor* mine = Spawn(owner, {0, 0, 0});
    In(owner, [&] {
        // Written straight into the owner's copy with no announcement, so the viewer goes on
        // showing 70.
        mine->playerInfo.hitPoints = c.hpBefore;
        mine->characterController->SetEnabled(true);
    });
    Step(5);
    // Each client has its own heart lying where the character stands.
    std::vector<engine::Entity*> hearts;
    for (auto& cl : clients) {
        In(*cl, [&] {
            engine::Entity* heart = cl->world->CreateEntity("Heart");
            // The heart is just a tag, a position and a trigger sphere, so the healing and the
            // removal must come from outside it.
            heart->tag = "Life";
            heart->GetTransform().SetPosition(CopyOn(*cl, mine)->GetTransform().Position());
            auto* sphere = heart->AddComponent<engine::SphereCollider>();
            sphere->SetTrigger(true);
            hearts.push_back(heart);
        });
    }
    // The raw pointers dangle once the hearts are eaten, while a Ref turns false when its entity
    // is destroyed, which is what the loop waits for. The Refs are made while both hearts still
    // exist.
    std::vector<engine::Ref<engine::Entity>> refs(hearts.begin(), hearts.end());
    ASSERT_TRUE(StepUntil([&] { return !refs[0] && !refs[1]; }, 30)) << "eaten on every client";
    Step(20);
    EXPECT_FLOAT_EQ(mine->playerInfo.hitPoints, c.hpAfter);
    // Without a heal the viewer keeps its 70 even though the owner has 65. After one it takes the
    // owner's new total, such as 60, and does not add 20 to its own value.
    EXPECT_FLOAT_EQ(CopyOn(viewer, mine)->playerInfo.hitPoints,
                    c.hpAfter == c.hpBefore ? 70 : c.hpAfter)
        << "a copy follows only what the owner announces";
}

INSTANTIATE_TEST_SUITE_P(Pickups, Heart,
                         ::testing::Values(HeartCase{"MissingFive", 65, 65},
                                           HeartCase{"MissingSix", 64, 70},
                                           HeartCase{"MissingThirty", 40, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
