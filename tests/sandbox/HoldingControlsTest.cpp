// The on-screen holding controls of the local player: they show the holding set while an object
// is held and the empty-handed set otherwise, and the nearer/farther buttons move the holding
// point along the player's line while they are held down.
#include <gtest/gtest.h>

#include "SandboxRoom.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "sandbox/InventoryInputController.h"

using engine::Vec3;

namespace sandboxtest {
namespace {

class HoldingControls : public SandboxRoom {
protected:
    // The controls of the client's game window, present before its character comes.
    game::InventoryInputController* AddControls(Client& c) {
        game::InventoryInputController* controls = nullptr;
        In(c, [&] {
            engine::Entity* e = c.world->CreateEntity("InventoryControls");
            controls = e->AddComponent<game::InventoryInputController>();
            for (auto* slot : {&controls->selectItemBtn, &controls->deselectItemBtn,
                               &controls->removeItemBtn, &controls->plusMinusButtonsPanel,
                               &controls->rotationPanel, &controls->throwBtn}) {
                engine::Entity* b = c.world->CreateEntity("Control");
                b->GetTransform().SetParent(&e->GetTransform());
                *slot = b;
            }
        });
        return controls;
    }
    static bool Shown(const engine::Ref<engine::Entity>& e) { return e->ActiveSelf(); }
    void ExpectHolding(game::InventoryInputController* c, bool holding) {
        EXPECT_EQ(Shown(c->selectItemBtn), !holding);
        EXPECT_EQ(Shown(c->deselectItemBtn), holding);
        EXPECT_EQ(Shown(c->removeItemBtn), holding);
        EXPECT_EQ(Shown(c->throwBtn), holding);
        EXPECT_EQ(Shown(c->plusMinusButtonsPanel), holding);
        EXPECT_EQ(Shown(c->rotationPanel), holding);
    }
};

TEST_F(HoldingControls, ShowTheHoldingSetOnlyWhileSomethingIsHeld) {
    Client& c = AddSandboxClient();
    game::InventoryInputController* controls = AddControls(c);
    Spawn(c, {0, 0, 0});
    Step(2);
    EXPECT_EQ(controls->inventoryManager.Get(), Hands(c));
    ExpectHolding(controls, false);
    ASSERT_NE(SpawnFrom(c, kRamp), nullptr);
    ExpectHolding(controls, true);
    In(c, [&] { controls->DeselectBtnClick(); });
    Step(2);
    ExpectHolding(controls, false);
    EXPECT_EQ(Hands(c)->currentItemObject.Get(), nullptr);
}

TEST_F(HoldingControls, TheFartherButtonHeldForASecondMovesTheObjectOneAndAHalfMetresOut) {
    Client& c = AddSandboxClient();
    game::InventoryInputController* controls = AddControls(c);
    Spawn(c, {0, 0, 0});
    Step(2);
    game::InventoryObject* ramp = SpawnFrom(c, kRamp);
    ASSERT_NE(ramp, nullptr);
    Vec3 before = ramp->GetTransform().Position();
    In(c, [&] { controls->PlusBtnDown(); });
    Step(61);  // the routine waits a frame before it starts moving
    In(c, [&] { controls->PlusBtnUp(); });
    Step(30);
    Vec3 moved = ramp->GetTransform().Position() - before;
    EXPECT_NEAR(moved.Magnitude(), 1.5f, 0.05f);
    EXPECT_GT(moved.z, 0) << "away from the player";
    In(c, [&] { controls->MinusBtnDown(); });
    Step(31);
    In(c, [&] { controls->MinusBtnUp(); });
    EXPECT_NEAR((ramp->GetTransform().Position() - before).Magnitude(), 0.75f, 0.05f);
}

}  // namespace
}  // namespace sandboxtest
