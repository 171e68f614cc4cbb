// Scene objects and scene loads through the service: a map's objects carry fixed identifiers,
// the master client controls them, and what arrives while a map loads waits for it.

#include <gtest/gtest.h>

#include "BridgeHarness.h"
#include "BridgeProbes.h"
#include "engine/core/Entity.h"

namespace {

using namespace bridgetest;
using namespace engine;
using netservice::CallTarget;

// The identifiers are part of the map, so every world that loads it has the same 17 and 18. Only
// the crate allows a take-over. Both objects carry a CallProbe, so calls sent to them show up in
// the journal.
const char* kMap = R"({"objects": [
    {"name": "Crate", "components": [{"type": "NetworkView", "viewId": 17,
                                      "ownershipOption": "Takeover"}, {"type": "CallProbe"}]},
    {"name": "Tree", "components": [{"type": "NetworkView", "viewId": 18},
                                     {"type": "CallProbe"}]}]})";
const char* kMenu = R"({"objects": [{"name": "MenuCamera"}]})";

// Each world knows both scenes, starts in the menu and is connected, but in no room. Joining a
// room triggers the map load, so every test passes through a real scene change.
class SceneObjects : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 4; ++i) {
            Player& p = net.AddPlayer();
            p.world->Scenes().AddScene("Map", kMap);
            p.world->Scenes().AddScene("Menu", kMenu);
            World::Scope scope(*p);
            p.world->Scenes().LoadSceneNow("Menu");
            // As the game does: the joined room's map loads through the service.
            p.net->joinedRoom.Add([&p] { p.net->LoadLevel("Map"); });
        }
        ASSERT_TRUE(net.ConnectAll());
    }
    // Player 0 creates the room and the others join it, so it has to be entered first and becomes
    // the master. Being in the room isn't enough to go on: the load starts from the join
    // notification, so the wait also asks for the crate and for the end of the load.
    bool Enter(size_t i, const std::string& room = "Arena") {
        Player& p = net[i];
        if (i == 0 ? !p.net->CreateRoom(room, {}) : !p.net->JoinRoom(room)) return false;
        return net.StepUntil(
            [&] { return p.net->InRoom() && p.net->Find(17) && !p.net->IsLoadingLevel(); });
    }
    BridgeHarness net;
};

TEST_F(SceneObjects, AreControlledByTheMasterAndPassWithIt) {
    for (size_t i = 0; i < 3; ++i) ASSERT_TRUE(Enter(i));
    // Nobody has taken the tree over, so control of it comes from the master role alone and moves
    // when that role does.
    EXPECT_TRUE(net[0].net->Find(18)->IsMine());
    EXPECT_FALSE(net[1].net->Find(18)->IsMine());
    EXPECT_TRUE(net[1].net->Find(18)->IsSceneObject());
    ASSERT_TRUE(net[0].net->LeaveRoom());
    ASSERT_TRUE(net.StepUntil([&] { return net[1].net->IsMasterClient(); }));
    EXPECT_TRUE(net[1].net->Find(18)->IsMine());
    EXPECT_FALSE(net[2].net->Find(18)->IsMine());
}

TEST_F(SceneObjects, TheMasterDestroysThemForEveryoneAndLateJoinersLearnOfIt) {
    ASSERT_TRUE(Enter(0));
    ASSERT_TRUE(Enter(1));
    {
        World::Scope scope(*net[1]);
        // The refusal must also leave the tree in place, since the master's destroy below still
        // has to find it.
        EXPECT_FALSE(net[1].net->Destroy(net[1].net->Find(18)));  // not the master's to give
    }
    {
        World::Scope scope(*net[0]);
        ASSERT_TRUE(net[0].net->Destroy(net[0].net->Find(18)));
    }
    ASSERT_TRUE(net.StepUntil([&] { return net[1].net->Find(18) == nullptr; }));
    net.Step();
    EXPECT_EQ(net[1].world->Find("Tree"), nullptr);
    // A late joiner loads the map with the tree in it, and the tree goes.
    ASSERT_TRUE(net[2].net->JoinRoom("Arena"));
    ASSERT_TRUE(
        net.StepUntil([&] { return net[2].net->InRoom() && !net[2].net->IsLoadingLevel(); }));
    // Gives the removal time to be applied after the load has ended.
    net.StepFor(0.1);
    EXPECT_EQ(net[2].net->Find(18), nullptr);
    EXPECT_EQ(net[2].world->Find("Tree"), nullptr);
    // The crate proves that the map was loaded, so the missing tree isn't just an empty scene.
    EXPECT_NE(net[2].world->Find("Crate"), nullptr);
}

TEST_F(SceneObjects, ALeaversTakenOverSceneObjectGoesBackToTheMasterWhileItsOwnObjectsGo) {
    for (size_t i = 0; i < 3; ++i) ASSERT_TRUE(Enter(i));
    NetworkView* own = nullptr;
    {
        World::Scope scope(*net[1]);
        own = net[1].net->Instantiate("NetBox", {}, Quat::Identity());
        // The crate's "Takeover" option lets player 2 have it without the master's consent. The
        // box is different: player 2 created it, so it goes when that player leaves.
        ASSERT_TRUE(net[1].net->Find(17)->RequestOwnership());
    }
    // Read now, because the box doesn't survive its owner's departure.
    int32_t ownId = own->ViewId();
    // Waits in the third world, so that the later disappearance and change of owner are seen from
    // a state where both had arrived.
    ASSERT_TRUE(net.StepUntil(
        [&] { return net[2].net->Find(17)->Owner() == 2 && net[2].net->Find(ownId); }));
    EXPECT_TRUE(net[1].net->Find(17)->IsMine());
    ASSERT_TRUE(net[1].net->LeaveRoom());
    ASSERT_TRUE(net.StepUntil([&] { return net[2].net->Find(ownId) == nullptr; }));
    // The crate returns to the room, not to actor 1 in person. Player 1 controls it again only as
    // the master.
    ASSERT_TRUE(
        net.StepUntil([&] { return net[0].net->Find(17)->Owner() == netservice::kRoomActor; }));
    EXPECT_TRUE(net[0].net->Find(17)->IsMine());
    EXPECT_NE(net[2].net->Find(17), nullptr);
}

TEST_F(SceneObjects, MessagesArrivingDuringALoadWaitForTheNewScene) {
    ASSERT_TRUE(Enter(0));
    ASSERT_TRUE(Enter(1));
    NetworkView* box = nullptr;
    {
        World::Scope scope(*net[0]);
        box = net[0].net->Instantiate("NetBox", {}, Quat::Identity());
        // These two calls are sent before player 3 joins. The checks at the end rely on the
        // values: 3 and 4 are early, 5 and 6 are sent during the load.
        box->Call("UpdateHP", CallTarget::Others(), {uint8_t(3)});
        net[0].net->Find(17)->Call("UpdateHP", CallTarget::Others(), {uint8_t(4)});
    }
    net.StepFor(0.1);
    // The late joiner's map takes its time: the messages that reach it meanwhile must not land
    // in the menu, nor be lost.
    Journal().clear();
    ASSERT_TRUE(net[2].net->JoinRoom("Arena"));
    // Stops while the load is still running, so that the next two calls are sent in that window.
    ASSERT_TRUE(net.StepUntil([&] { return net[2].net->IsLoadingLevel(); }));
    {
        World::Scope scope(*net[0]);
        net[0].net->Find(17)->Call("UpdateHP", CallTarget::Others(), {uint8_t(5)});
        box->Call("UpdateHP", CallTarget::Others(), {uint8_t(6)});
    }
    ASSERT_TRUE(net.StepUntil([&] { return !net[2].net->IsLoadingLevel(); }));
    net.StepFor(0.1);
    EXPECT_EQ(net[2].world->Scenes().ActiveSceneName(), "Map");
    // The box was created before player 3 joined, so it has to be rebuilt there before call 6 can
    // reach it.
    ASSERT_NE(net[2].net->Find(box->ViewId()), nullptr);
    EXPECT_TRUE(JournalHas("w3 UpdateHP 5 from 1"));
    EXPECT_TRUE(JournalHas("w3 UpdateHP 6 from 1"));
    // Past calls are not replayed.
    EXPECT_FALSE(JournalHas("w3 UpdateHP 3 from 1"));
    EXPECT_FALSE(JournalHas("w3 UpdateHP 4 from 1"));
    // This message would show that a call was dispatched before its object was there.
    EXPECT_FALSE(net[2].world->Logs().Contains("which does not exist here"));
}

}  // namespace
