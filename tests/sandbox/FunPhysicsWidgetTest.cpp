// The fun-physics clean-up: past 500 rigid bodies the next count removes every second one,
// and the control does nothing outside fun-physics play.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "network/MultiplayerController.h"
#include "sandbox/FunPhysicsWidget.h"

namespace {

// Each test gets its own world. The body count must come from that test alone, because the checks
// turn on exact numbers around the 500 ceiling.
class CleanUp : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        world = std::make_unique<engine::World>(engine::WorldOptions{});
        scope = std::make_unique<engine::World::Scope>(*world);
    }
    void TearDown() override {
        // The scope was built on the world, so it has to go first.
        scope.reset();
        world.reset();
        engine::Log::SetEcho(true);
    }
    std::vector<engine::Entity*> Bodies(int count) {
        std::vector<engine::Entity*> out;
        for (int i = 0; i < count; ++i) {
            engine::Entity* e = world->CreateEntity("Body" + std::to_string(i + 1));
            // Kinematic bodies ignore gravity and pushes, so hundreds made at one spot stay where
            // they are.
            e->AddComponent<engine::Rigidbody>()->SetKinematic(true);
            out.push_back(e);
        }
        return out;
    }
    game::FunPhysicsWidget* Widget(game::GameMode mode) {
        *game::MultiplayerController::gameType = mode;
        return world->CreateEntity("FunPhysicsWidget")->AddComponent<game::FunPhysicsWidget>();
    }
    int Alive() { return static_cast<int>(world->FindObjectsOfType<engine::Rigidbody>().size()); }
    void Run(double seconds) {
        // The cast cuts off part steps: 0.9 seconds gives 54 steps and 0.2 gives 12.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) world->Step(1.0 / 60);
    }
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::World::Scope> scope;
};

TEST_F(CleanUp, With501BodiesTheFirstCheckRemovesTheOddOnes) {
    std::vector<engine::Entity*> bodies = Bodies(501);
    // A Ref reads null once its entity is destroyed, where the raw pointers in bodies would
    // dangle.
    std::vector<engine::Ref<engine::Entity>> refs(bodies.begin(), bodies.end());
    Widget(game::GameMode::FunPhysics);
    Run(0.9);
    EXPECT_EQ(Alive(), 501) << "the first check comes after a second";
    Run(0.2);
    // Indexes 0, 2 ... 500 are 251 bodies, and taking them from 501 leaves 250.
    EXPECT_EQ(Alive(), 250);
    // Bodies 1, 3, 5 ... (counting from 1) are gone, 2, 4, 6 ... stay.
    for (size_t i = 0; i < refs.size(); ++i)
        EXPECT_EQ(refs[i].Get() == nullptr, i % 2 == 0) << i + 1;
    Run(6);
    EXPECT_EQ(Alive(), 250) << "under the ceiling nothing more goes";
}

TEST_F(CleanUp, AtTheCeilingNothingIsRemoved) {
    // Exactly 500 is still allowed; it takes one more body to start a removal.
    Bodies(500);
    Widget(game::GameMode::FunPhysics);
    Run(7);
    EXPECT_EQ(Alive(), 500);
}

TEST_F(CleanUp, OutsideFunPhysicsTheWidgetIsHiddenAndCountsNothing) {
    // 600 is over the ceiling, so only the game mode can explain why all of them stay.
    Bodies(600);
    game::FunPhysicsWidget* widget = Widget(game::GameMode::Sandbox);
    Run(2);
    EXPECT_EQ(Alive(), 600);
    EXPECT_FALSE(widget->GetEntity().ActiveSelf());
}

TEST_F(CleanUp, TheButtonRemovesHalfAtOnce) {
    Bodies(7);
    game::FunPhysicsWidget* widget = Widget(game::GameMode::FunPhysics);
    widget->OnCleanAllBtn();
    // One step is far short of the first timed check, so the drop is the button's doing. Of seven
    // bodies, numbers 1, 3, 5 and 7 go and three stay, although seven is well under the ceiling.
    world->Step(1.0 / 60);
    EXPECT_EQ(Alive(), 3);
}

}  // namespace
