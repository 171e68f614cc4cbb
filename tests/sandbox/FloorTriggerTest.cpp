// The kill volume under a map, as the game ships it: a character that falls into it dies on its
// owner's say, credited to whoever hit it just before the fall and to nobody otherwise, and a
// copy that reaches it on another client kills nobody.
#include <gtest/gtest.h>

#include <string>

#include "RoomFixture.h"
#include "core/DamageReciver2.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

using namespace chartest;
using engine::Vec3;

namespace {

// Where the arena puts the volume: flat, 90 units below the origin.
const Vec3 kVolumePosition{0, -90, 0};

class FallingCharacters : public RoomTest {
protected:
    // A client whose map is a floor around the origin, with the volume below it.
    Client& AddClientWithVolume() {
        Client& c = AddClient();
        In(c, [&] {
            engine::Entity* floor = c.world->CreateEntity("Floor");
            floor->GetTransform().SetPosition({0, -0.5f, 0});
            floor->GetTransform().SetLocalScale({40, 1, 40});
            floor->AddComponent<engine::BoxCollider>();
            engine::InstantiateParams params;
            params.position = kVolumePosition;
            params.rotation = engine::Quat::Euler(-90, 0, 0);
            EXPECT_NE(c.world->InstantiateTemplate("FloorTrigger", params), nullptr);
        });
        return c;
    }
    static int ViewIdOf(const game::CharacterMotor* motor) { return motor->View()->ViewId(); }
    // A hit as a weapon deals it, through the damage receiver of the target's copy on `where`.
    void Hit(Client& where, game::CharacterMotor* target, float damage, int fromWhom) {
        game::CharacterMotor* copy = CopyOn(where, target);
        In(where, [&] {
            copy->GetEntity().GetComponent<game::DamageReciver2>()->Damage(damage, fromWhom);
        });
    }
    void PushOffTheMap(Client& owner, game::CharacterMotor* motor) {
        In(owner, [&] { motor->GetTransform().SetPosition({30, -70, 40}); });
    }
    int Crashes(Client& where, game::CharacterMotor* motor) {
        return CopyOn(where, motor)->GetEntity().GetComponent<LifeProbe>()->crashes;
    }
};

TEST_F(FallingCharacters, ACharacterThatFallsOffTheMapDiesOnceOnEveryClient) {
    Client& faller = AddClientWithVolume();
    Client& watcher = AddClientWithVolume();
    game::CharacterMotor* victim = Spawn(faller, {0, 0, 0});
    game::CharacterMotor* other = Spawn(watcher, {5, 0, 0});
    Step(120);
    EXPECT_TRUE(HitPointsEverywhere(victim, 70)) << "standing on the map, nobody dies";
    PushOffTheMap(faller, victim);
    ASSERT_TRUE(StepUntil([&] { return HitPointsEverywhere(victim, 0); }, 300));
    // It fell well short of the volume's bottom before dying.
    EXPECT_GT(victim->GetTransform().Position().y, -100);
    Step(60);
    for (auto& c : clients) {
        EXPECT_EQ(Crashes(*c, victim), 1) << c->world->Options().name;
        EXPECT_EQ(CopyOn(*c, victim)->lastKillerId, 0) << "nobody pushed it";
    }
    EXPECT_EQ(other->FragsCount, 0);
    EXPECT_EQ(victim->FragsCount, 0);
}

struct CreditCase {
    const char* name;
    float secondsFromHitToFall;
    bool attackersKill;
};

class FallCredit : public FallingCharacters, public ::testing::WithParamInterface<CreditCase> {};

TEST_P(FallCredit, GoesToWhoeverHitTheCharacterJustBeforeItFell) {
    const CreditCase& c = GetParam();
    Client& faller = AddClientWithVolume();
    Client& shooter = AddClientWithVolume();
    game::CharacterMotor* victim = Spawn(faller, {0, 0, 0});
    game::CharacterMotor* gunner = Spawn(shooter, {5, 0, 0});
    Hit(shooter, victim, 10, ViewIdOf(gunner));
    ASSERT_TRUE(StepUntil([&] { return HitPointsEverywhere(victim, 60); }, 60));
    Step(static_cast<int>(c.secondsFromHitToFall * 60));
    PushOffTheMap(faller, victim);
    ASSERT_TRUE(StepUntil([&] { return HitPointsEverywhere(victim, 0); }, 300));
    Step(30);
    int frags = c.attackersKill ? 1 : 0;
    EXPECT_EQ(gunner->FragsCount, frags);
    EXPECT_EQ(CopyOn(faller, gunner)->FragsCount, frags);
    EXPECT_EQ(victim->lastKillerId, c.attackersKill ? ViewIdOf(gunner) : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Falls, FallCredit,
    ::testing::Values(
        CreditCase{"RightAfterTheHit", 0, true},
        CreditCase{"AFewSecondsAfterTheHit", game::CharacterMotor::kFallCreditSeconds - 2.5f, true},
        CreditCase{"LongAfterTheHit", game::CharacterMotor::kFallCreditSeconds + 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FallingCharacters, ACopyThatReachesTheVolumeKillsNobody) {
    Client& owner = AddClientWithVolume();
    Client& watcher = AddClientWithVolume();
    game::CharacterMotor* walker = Spawn(owner, {0, 0, 0});
    // The watcher's copy is put into the volume while the owner's character stands on the map.
    game::CharacterMotor* copy = CopyOn(watcher, walker);
    In(watcher, [&] { copy->GetTransform().SetPosition(kVolumePosition + Vec3(0, -5, 0)); });
    StepOthers(owner, 10);
    Step(30);
    EXPECT_TRUE(HitPointsEverywhere(walker, 70));
    EXPECT_EQ(Crashes(watcher, walker), 0);
}

TEST_F(FallingCharacters, TheVolumeCoversEveryMapFarOutAndStaysOutOfShots) {
    Client& c = AddClientWithVolume();
    In(c, [&] {
        // Far out beside the widest map's hidden room, a fall is still caught.
        engine::RaycastHit hit;
        for (Vec3 from : {Vec3(-600, -80, 0), Vec3(600, -80, 600), Vec3(0, -80, -1000)}) {
            EXPECT_TRUE(engine::Physics::Raycast(from, Vec3(0, -1, 0), &hit, 20,
                                                 engine::LayerMask::Everything(),
                                                 engine::QueryTriggerInteraction::Collide))
                << from.x << ", " << from.z;
        }
        // Shots and sight lines pass it by.
        EXPECT_FALSE(engine::Physics::Raycast({0, -80, 0}, Vec3(0, -1, 0), &hit, 20));
    });
}

}  // namespace
