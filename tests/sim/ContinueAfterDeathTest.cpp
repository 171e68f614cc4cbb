// A scripted or idle client's dead character comes back as the continue button would bring it,
// once the killer window lets it be pressed, and not before; a living one is left alone.
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/BoxCollider.h"
#include "match/GameController.h"
#include "sim/Autopilot.h"
#include "sim/ContinueAfterDeath.h"

using namespace chartest;

namespace {

// Sets up a small world with a floor, one character, a match controller that holds the character
// as its own player, and the ContinueAfterDeath component, with nobody giving input. The tests
// advance it through Run and then read the character's health and the number of respawns counted
// by the event handler. Each piece of work on the world happens inside a World::Scope.
struct IdlePlayer {
    IdlePlayer() {
        engine::Log::SetEcho(false);
        engine::World::Scope scope(world);
        AddCharacterTemplate(world);
        engine::Entity* ground = world.CreateEntity("Ground");
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
        engine::InstantiateParams params;
        me = world.InstantiateTemplate("TestCharacter", params)
                 ->GetComponent<game::CharacterMotor>();
        engine::Entity* e = world.CreateEntity("GameController");
        e->AddComponent<engine::NetworkView>();
        match = e->AddComponent<game::GameController>();
        match->OurPlayer = me->GetEntity().GetComponent<TestLife>();
        world.CreateEntity("ContinueAfterDeath")->AddComponent<game::ContinueAfterDeath>();
        // The handler keeps a pointer to this object, so an IdlePlayer must not be copied or moved
        // once built.
        me->PlayerRespawned.Add([this](game::CharacterMotor*) { ++respawns; });
    }
    ~IdlePlayer() { engine::Log::SetEcho(true); }
    void Run(double seconds) {
        engine::World::Scope scope(world);
        // The cast cuts off fractions, so the added half rounds to the nearest frame: 1.5 seconds
        // give 90.5 and run 90 frames.
        world.RunFrames(static_cast<int>(seconds * 60 + 0.5), kFrame);
    }

    engine::World world;
    game::CharacterMotor* me = nullptr;
    game::GameController* match = nullptr;
    int respawns = 0;
};

TEST(ContinueAfterDeath, ADeadCharacterComesBackWhenTheContinueButtonIsReady) {
    IdlePlayer player;
    player.Run(1);
    ASSERT_FLOAT_EQ(player.me->HP(), 70);
    {
        engine::World::Scope scope(player.world);
        player.me->ApplyDamage(70, 0);
    }
    // Stops 0.2 seconds short of the wait. The next run of 1.5 seconds then ends about 1.3 seconds
    // past it, which leaves room for the respawn.
    player.Run(game::Autopilot::kContinueAfter - 0.2);
    EXPECT_LE(player.me->HP(), 0.0f) << "the continue button is not ready yet";
    EXPECT_EQ(player.respawns, 0);
    player.Run(1.5);
    EXPECT_FLOAT_EQ(player.me->HP(), 70) << "respawned and healed";
    // Ten more seconds give a component that kept pressing the time to raise the count above one.
    player.Run(10);
    EXPECT_EQ(player.respawns, 1) << "pressed once";
}

TEST(ContinueAfterDeath, ALivingCharacterIsLeftAlone) {
    IdlePlayer player;
    player.Run(12);
    EXPECT_FLOAT_EQ(player.me->HP(), 70);
    EXPECT_EQ(player.respawns, 0);
}

}  // namespace
