// The game's own player character firing the shipped weapons in a room: every weapon hurts what
// it is aimed at, by its damage once however many players watch, and never its holder.
#include <ostream>
#include <string>
#include <vector>

#include "ShippedPlayersFixture.h"
#include "core/DamageReciver2.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Vec.h"
#include "engine/scene/TemplateLibrary.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"
#include "weapons/SpawnerGun.h"

using namespace weaponstest;
using chartest::Client;
using engine::Vec3;

namespace {

constexpr float kFull = ShippedPlayersTest::kFullHitPoints;

// The live explosions of a kind in a client's world, where they are.
std::vector<Vec3> Blasts(Client& c, const std::string& effect) {
    std::vector<Vec3> at;
    for (engine::Entity* e : c.world->RootEntities())
        if (e->name == effect + "(Clone)" && e->ActiveInHierarchy() && !e->IsDestroyRequested())
            at.push_back(e->GetTransform().Position());
    return at;
}

struct Aimed {
    const char* id;
    float distance;  // of the target, straight ahead
    float hpLeft;    // the target's hit points after one press; < 0: hurt, by how much varies
};

void PrintTo(const Aimed& w, std::ostream* os) {
    *os << w.id;
}

class ShippedWeapons : public ShippedPlayersTest, public ::testing::WithParamInterface<Aimed> {};

// Three clients: the holder, its target ahead, and a bystander far away. One press of the
// trigger hurts the target by the weapon's damage once, the holder and bystander not at all.
TEST_P(ShippedWeapons, HurtTheirTargetOnceAndNeverTheirHolder) {
    const Aimed& w = GetParam();
    Client& a = AddPlayer();
    Client& b = AddPlayer();
    Client& c = AddPlayer();
    game::CharacterMotor* holder = SpawnPlayer(a, {0, 0, 0});
    game::CharacterMotor* target = SpawnPlayer(b, {0, 0, w.distance}, 180);
    game::CharacterMotor* bystander = SpawnPlayer(c, {40, 0, 40}, 180);
    ASSERT_TRUE(holder && target && bystander);
    ASSERT_NE(Hold(a, w.id), nullptr);

    FireAt(a, {0, 1.2f, w.distance});
    StepSeconds(4);
    EXPECT_TRUE(HitPointsEverywhere(holder, kFull)) << HitPoints(holder);
    EXPECT_TRUE(HitPointsEverywhere(bystander, kFull)) << HitPoints(bystander);
    if (w.hpLeft >= 0) {
        EXPECT_EQ(HitPoints(target), w.hpLeft);
    } else {
        EXPECT_LT(HitPoints(target), kFull);
    }
    EXPECT_TRUE(HitPointsEverywhere(target, HitPoints(target)));
}

const Aimed kAimed[] = {
    {"pistol", 8, 58},           {"revolver", 8, 40},         {"assault_rifle", 8, -1},
    {"machine_gun", 8, -1},      {"shotgun", 6, -1},          {"sniper_rifle", 8, 0},
    {"mini_rpg", 8, 10},         {"grenade_gun", 8, 30},      {"arm_grenade_launcher", 8, 30},
    {"flamethrower", 3, -1},     {"scifi_blaster", 8, 52},    {"scifi_plasma_rifle", 8, -1},
    {"hotdog_gun", 8, 45},       {"bottle_gun", 6, 30},       {"molotov_launcher", 8, 30},
    {"barrel_bomb_gun", 20, 30}, {"boxing_gloves", 1.5f, 58}, {"chainsaw", 1.5f, 40},
};

INSTANTIATE_TEST_SUITE_P(Content, ShippedWeapons, ::testing::ValuesIn(kAimed),
                         [](const ::testing::TestParamInfo<Aimed>& info) {
                             return std::string(info.param.id);
                         });

// The same press with nobody in range: whatever leaves the muzzle starts inside or beside the
// holder's body and must neither hit it nor blow up on it.
class ShippedLaunchers : public ShippedPlayersTest,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(ShippedLaunchers, NeverHitTheirHolderAtLaunch) {
    Client& a = AddPlayer();
    Client& b = AddPlayer();
    game::CharacterMotor* holder = SpawnPlayer(a, {0, 0, 0});
    ASSERT_NE(SpawnPlayer(b, {40, 0, 40}, 180), nullptr);
    ASSERT_NE(Hold(a, GetParam()), nullptr);
    FireAt(a, {0, 1.2f, 30});
    StepSeconds(4);
    EXPECT_TRUE(HitPointsEverywhere(holder, kFull)) << HitPoints(holder);
}

INSTANTIATE_TEST_SUITE_P(Content, ShippedLaunchers,
                         ::testing::Values("pistol", "revolver", "assault_rifle", "machine_gun",
                                           "shotgun", "sniper_rifle", "mini_rpg", "grenade_gun",
                                           "arm_grenade_launcher", "flamethrower", "scifi_blaster",
                                           "scifi_plasma_rifle", "hotdog_gun", "bottle_gun",
                                           "molotov_launcher", "barrel_bomb_gun"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

TEST_F(ShippedPlayersTest, TheBarrelBombGunFiredByAnIdlePlayerLeavesItAtFullHitPoints) {
    Client& a = AddPlayer();
    Client& b = AddPlayer();
    game::CharacterMotor* thrower = SpawnPlayer(a, {0, 0, 0});
    ASSERT_NE(SpawnPlayer(b, {40, 0, -40}), nullptr);
    ASSERT_NE(Hold(a, "barrel_bomb_gun"), nullptr);
    FireAt(a, {0, 1.2f, 30}, 0.5);
    // The barrel is thrown and rolls on until its fuse burns down.
    std::vector<Vec3> blasts;
    ASSERT_TRUE(StepUntil(
        [&] { return !(blasts = Blasts(a, "Effect_BigBarrelBombExplosion")).empty(); }, 300));
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_GT(blasts[0].z, 8) << "well beyond the blast's reach of its thrower";
    for (auto& c : clients)
        EXPECT_EQ(Blasts(*c, "Effect_BigBarrelBombExplosion").size(), 1u)
            << c->world->Options().name;
    Step(30);
    EXPECT_TRUE(HitPointsEverywhere(thrower, kFull)) << HitPoints(thrower);
}

TEST_F(ShippedPlayersTest, ARocketIntoThreePlayersInARoomOfFourHurtsEachOfThemOnce) {
    Client& a = AddPlayer();
    std::vector<Client*> others{&AddPlayer(), &AddPlayer(), &AddPlayer()};
    game::CharacterMotor* shooter = SpawnPlayer(a, {0, 0, 0});
    std::vector<game::CharacterMotor*> victims;
    for (int i = 0; i < 3; ++i)
        victims.push_back(SpawnPlayer(*others[i], {-1.4f + 1.4f * i, 0, 10}, 180));
    game::BaseWeaponScript* rpg = Hold(a, "mini_rpg");
    ASSERT_NE(rpg, nullptr);
    const float damage = static_cast<float>(rpg->bulletDamage);
    ASSERT_GT(damage, 0);
    ASSERT_LT(damage, kFull) << "one rocket leaves them standing";

    FireAt(a, {0, 1.2f, 10}, 0.5);
    StepSeconds(2);
    for (auto& c : clients)
        EXPECT_EQ(Blasts(*c, "Effect_Missile1Explosion").size(), 1u) << c->world->Options().name;
    for (game::CharacterMotor* victim : victims)
        EXPECT_TRUE(HitPointsEverywhere(victim, kFull - damage))
            << victim->PlayerName() << " " << HitPoints(victim);
    EXPECT_TRUE(HitPointsEverywhere(shooter, kFull));
}

TEST_F(ShippedPlayersTest, AHandGrenadeLandsAtTheSamePlaceOnEveryClientAndCreditsItsThrower) {
    Client& a = AddPlayer();
    Client& b = AddPlayer();
    Client& c = AddPlayer();
    game::CharacterMotor* thrower = SpawnPlayer(a, {0, 0, 0});
    // Beyond where the grenade comes down and rolls to, within its blast.
    game::CharacterMotor* victim = SpawnPlayer(b, {-3, 0, 13.5f}, 180);
    ASSERT_NE(SpawnPlayer(c, {-40, 0, 40}), nullptr);
    // Hurt before: the grenade's 40 finish it.
    In(b, [&] { victim->GetEntity().GetComponent<game::DamageReciver2>()->Damage(kFull - 30, 0); });
    ASSERT_TRUE(StepUntil([&] { return HitPointsEverywhere(victim, 30); }, 60));

    In(a, [&] { thrower->ThrowGrenade(); });
    std::vector<std::vector<Vec3>> blasts(clients.size());
    ASSERT_TRUE(StepUntil(
        [&] {
            for (size_t i = 0; i < clients.size(); ++i)
                if ((blasts[i] = Blasts(*clients[i], "Effect_Missile1Explosion")).empty())
                    return false;
            return true;
        },
        600));
    for (size_t i = 0; i < clients.size(); ++i) {
        ASSERT_EQ(blasts[i].size(), 1u) << clients[i]->world->Options().name;
        // Every client rolls the same grenade; the fuse counts frames and the body moves in
        // physics steps, so a client may see it go off one step further on.
        EXPECT_LT((blasts[i][0] - blasts[0][0]).Magnitude(), 0.1f)
            << clients[i]->world->Options().name;
    }
    EXPECT_GT((blasts[0][0] - thrower->GetTransform().Position()).Magnitude(), 8)
        << "thrown well away from the thrower";
    ASSERT_TRUE(StepUntil([&] { return HitPointsEverywhere(victim, 0); }, 60)) << HitPoints(victim);
    Step(30);
    EXPECT_EQ(victim->lastKillerId, thrower->View()->ViewId());
    for (auto& client : clients)
        EXPECT_EQ(CopyOn(*client, thrower)->FragsCount, 1) << client->world->Options().name;
    EXPECT_TRUE(HitPointsEverywhere(thrower, kFull));
}

}  // namespace

namespace {

std::string HeldOn(Client& where, game::CharacterMotor* motor, chartest::RoomTest& room) {
    game::CharacterMotor* copy = room.CopyOn(where, motor);
    game::PlayerWeaponManager* weapons = copy ? copy->playerWeaponManager.Get() : nullptr;
    game::BaseWeaponScript* gun = weapons ? weapons->CurrentWeapon.Get() : nullptr;
    return gun && gun->GetEntity().ActiveSelf() ? gun->ID() : std::string();
}

// Nobody announces the gravity gun of the fun-physics game, which every player holds from the
// start: the others show no weapon for its holder, whether they were there when it was taken up
// or heard of it later, never the first gun in the list firing at nothing.
TEST_F(ShippedPlayersTest, InTheFunPhysicsGameNoClientShowsAGravityGunHolderWithAnotherWeapon) {
    mode = game::GameMode::FunPhysics;
    Client& a = AddPlayer();
    Client& b = AddPlayer();
    game::CharacterMotor* first = SpawnPlayer(a, {0, 0, 0});
    game::CharacterMotor* second = SpawnPlayer(b, {30, 0, 30});
    ASSERT_TRUE(first && second);
    Step(30);
    EXPECT_EQ(HeldOn(a, first, *this), "gravity_gun");
    EXPECT_EQ(HeldOn(b, second, *this), "gravity_gun");
    EXPECT_EQ(HeldOn(b, first, *this), "") << "told by the first player's owner when b came";
    EXPECT_EQ(HeldOn(a, second, *this), "") << "there when b took it up";
}

// Two minutes of a fun-physics room where a player keeps shooting the gravity gun: every client
// makes the shots, and what they leave in the world stops growing.
TEST_F(ShippedPlayersTest, AGravityGunFiredForMinutesLeavesTheWorldsObjectCountFlat) {
    mode = game::GameMode::FunPhysics;
    Client& a = AddPlayer();
    Client& b = AddPlayer();
    game::CharacterMotor* shooter = SpawnPlayer(a, {0, 0, 0});
    ASSERT_NE(SpawnPlayer(b, {30, 0, 30}), nullptr);
    game::PlayerWeaponManager* weapons = shooter->playerWeaponManager.Get();
    auto* gun = dynamic_cast<game::SpawnerGun*>(weapons->CurrentWeapon.Get());
    ASSERT_NE(gun, nullptr) << "the fun-physics game hands out the gravity gun";
    const size_t before[] = {a.world->EntityCount(), b.world->EntityCount()};
    std::vector<std::vector<size_t>> counts(2);
    for (int second = 1; second <= 120; ++second) {
        FireAt(a, {0, 1.2f, 20}, 0.25);
        StepSeconds(0.25);
        FireAt(a, {0, 1.2f, 20}, 0.25);
        StepSeconds(0.25);
        if (second % 30 == 0) {
            counts[0].push_back(a.world->EntityCount());
            counts[1].push_back(b.world->EntityCount());
        }
    }
    // The shooter's client keeps the gun's newest shots, each an object of a few entities.
    const engine::Entity* ball = a.world->Templates().Get(gun->currentSpawnBullet.Name());
    ASSERT_NE(ball, nullptr);
    const size_t perShot = ball->GetComponentsInChildren<engine::Transform>(true).size();
    EXPECT_GT(counts[0].front(), before[0]);
    // (The first shots also leave the gun's own effects, once.)
    EXPECT_LE(counts[0].front(), before[0] + (gun->maxSpawned + 1) * perShot);
    for (int i = 0; i < 2; ++i) {
        for (size_t n : counts[i]) EXPECT_EQ(n, counts[i].front()) << "client " << i;
    }
}

}  // namespace
